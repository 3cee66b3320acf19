// The offscreen backend: scripted pointer, menu answers and keys; no window.
#include "gui/offscreen_window.h"

#include "gui/cframe.h"

COffscreenWindow::COffscreenWindow(void* parent, int32_t width, int32_t height)
    : parentWindow(parent), w(width), h(height) {}

void COffscreenWindow::present(CImage*, const CRect&) {}

void COffscreenWindow::resize(int32_t width, int32_t height, bool enclosing) {
  w = width;
  h = height;
  resizeLog.push_back({width, height, enclosing});
}

void COffscreenWindow::pumpEvents(CFrame&, bool) {}

int32_t COffscreenWindow::mouseButtons() {
  return current.buttons;
}

CPoint COffscreenWindow::mouseLocation() {
  return CPoint(current.x, current.y);
}

void COffscreenWindow::idleStep() {
  if (!script.empty()) script.pop_front();
  if (!script.empty()) {
    current = script.front();
  } else {
    current.buttons = 0;
  }
}

void COffscreenWindow::scriptPointer(const std::vector<PointerState>& states) {
  script.assign(states.begin(), states.end());
  if (!script.empty()) current = script.front();
}

void COffscreenWindow::click(CFrame& frame, int32_t x, int32_t y, int32_t buttons,
                             const std::vector<PointerState>& then) {
  std::vector<PointerState> states;
  states.push_back({x, y, buttons});
  states.insert(states.end(), then.begin(), then.end());
  scriptPointer(states);
  frame.mouseDown(CPoint(x, y));
  script.clear();
  current.buttons = 0;
}

int32_t COffscreenWindow::popupMenu(const std::vector<std::string>& entries, int32_t checked,
                                    const CRect& under) {
  popupLog.push_back({entries, checked, under});
  if (popupAnswers.empty()) return -1;
  int32_t answer = popupAnswers.front();
  popupAnswers.pop_front();
  return answer;
}

void COffscreenWindow::typeText(CFrame& frame, const std::string& text, bool pressReturn) {
  for (unsigned char c : text) pressKey(frame, c == ' ' ? VKEY_SPACE : 0, c);
  if (pressReturn) pressKey(frame, VKEY_RETURN);
}

void COffscreenWindow::pressKey(CFrame& frame, uint8_t virt, int32_t character, uint8_t modifier) {
  VstKeyCode key;
  key.character = character;
  key.virt = virt;
  key.modifier = modifier;
  frame.onKeyDown(key);
}
