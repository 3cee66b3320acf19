// The offscreen backend: a frame without a window. Tests drive it: a scripted pointer (a list
// of states, one consumed per idle pass of a mouse loop), scripted pop-up menu answers and
// typed keys; they read the frame's pixels and its log of drawing calls.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "gui/cdrawcontext.h"
#include "gui/platform_window.h"

class COffscreenWindow : public IPlatformWindow {
 public:
  struct PointerState {
    int32_t x = 0;
    int32_t y = 0;
    int32_t buttons = 0;  // CButton bits
  };
  struct Popup {
    std::vector<std::string> entries;
    int32_t checked = -1;
    CRect under;
  };

  COffscreenWindow(void* parent, int32_t width, int32_t height);

  // --- What the frame uses ---
  bool isOpen() const override { return true; }
  void present(CImage* image, const CRect& area) override;
  void resize(int32_t width, int32_t height, bool enclosing) override;
  void pumpEvents(CFrame& frame, bool gestureRunning) override;
  int32_t mouseButtons() override;
  CPoint mouseLocation() override;
  void idleStep() override;
  int32_t popupMenu(const std::vector<std::string>& entries, int32_t checked,
                    const CRect& under) override;
  void setCursor(CCursorType cursor) override { currentCursor = cursor; }
  void setTextInput(bool on) override { textInput = on; }
  void* outerWindow() override { return parentWindow; }
  void focusOuterWindow() override { ++outerFocusCount; }
  void* nativeWindow() override { return nullptr; }

  // --- Test controls ---
  // A press at (x, y) with buttons, then the states the pointer goes through, one per idle
  // pass; after the last one every button is up at the last position. Runs the gesture.
  void click(CFrame& frame, int32_t x, int32_t y, int32_t buttons,
             const std::vector<PointerState>& then = {});
  // Only sets the script (the press state first), for gestures started another way.
  void scriptPointer(const std::vector<PointerState>& states);
  // Answers for the next menus, in order; -1 is a dismissed menu. With none left a menu is
  // dismissed.
  void queuePopupAnswer(int32_t index) { popupAnswers.push_back(index); }
  const std::vector<Popup>& popups() const { return popupLog; }
  // Types text into the frame (each character a key), then optionally Return.
  void typeText(CFrame& frame, const std::string& text, bool pressReturn = true);
  void pressKey(CFrame& frame, uint8_t virt, int32_t character = 0, uint8_t modifier = 0);

  const std::vector<CDrawCall>& drawLog() const { return log; }
  void clearDrawLog() { log.clear(); }
  void appendLog(const CDrawCall& call) { log.push_back(call); }

  CCursorType cursor() const { return currentCursor; }
  bool textInputOn() const { return textInput; }
  int32_t outerFocusCalls() const { return outerFocusCount; }
  // Sizes asked for through resize, with the enclosing flag.
  struct Resize {
    int32_t width, height;
    bool enclosing;
  };
  const std::vector<Resize>& resizes() const { return resizeLog; }
  int32_t width() const { return w; }
  int32_t height() const { return h; }

 private:
  void* parentWindow;
  int32_t w, h;
  std::deque<PointerState> script;
  PointerState current;
  std::deque<int32_t> popupAnswers;
  std::vector<Popup> popupLog;
  std::vector<CDrawCall> log;
  std::vector<Resize> resizeLog;
  CCursorType currentCursor = kCursorDefault;
  bool textInput = false;
  int32_t outerFocusCount = 0;
};
