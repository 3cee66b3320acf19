// The frame: view list, click and key routing, idle redraw of dirty views, and the image the
// views draw into.
#include "gui/cframe.h"

#include <algorithm>

#include "gui/aeffguieditor.h"
#include "gui/cbitmap.h"
#include "gui/leak_check_cleanup.h"
#include "gui/offscreen_window.h"
#include "vst/audioeffect.h"

namespace {

// Makes the gesture counter exception-safe.
struct GestureScope {
  explicit GestureScope(int32_t& d) : depth(d) { ++depth; }
  ~GestureScope() { --depth; }
  int32_t& depth;
};

}  // namespace

CFrame::CFrame(const CRect& r, void* systemWindow, AEffGUIEditor* ed)
    : CView(r), editor(ed), parentWindow(systemWindow) {
  gui_leak_check::ArmFontCleanup();
  frame = nullptr;
  int32_t w = std::max<int32_t>(1, r.width());
  int32_t h = std::max<int32_t>(1, r.height());
  window = CreatePlatformWindow(this, systemWindow, w, h);
  resizeImage(w, h);
}

CFrame::~CFrame() {
  modalView = nullptr;
  focusView = nullptr;
  removeAll(true);
  setBackground(nullptr);
  // The image first: the window's connection may hold copies of it, released with the window.
  ImageRelease(image);
  image = nullptr;
  window.reset();
}

bool CFrame::isOpen() const {
  return window && window->isOpen() && image;
}

void CFrame::resizeImage(int32_t w, int32_t h) {
  CImage* next = ImageCreate(w, h);
  if (!next) return;
  if (image) {
    ImageCopyInto(next, image);
    ImageRelease(image);
  }
  image = next;
  fullRedraw = true;
}

// --- Drawing ---

void CFrame::draw(CDrawContext* context) {
  if (!context) return;
  if (background) {
    background->draw(context, CRect(0, 0, size.width(), size.height()), CPoint(0, 0));
  } else {
    context->setFillColor(kBlackCColor);
    context->fillRect(CRect(0, 0, size.width(), size.height()));
  }
  drawViews(*context, true);
  fullRedraw = false;
}

void CFrame::drawViews(CDrawContext& context, bool all) {
  // A redrawn view also redraws the views added after it that overlap it, so that the order
  // of drawing stays the order of adding.
  std::vector<CView*> list = views;  // drawing must not be disturbed by list changes
  std::vector<bool> needed(list.size(), all);
  for (size_t i = 0; i < list.size(); ++i) {
    if (!needed[i] && list[i]->isDirty()) needed[i] = true;
    if (!needed[i] || all) continue;
    for (size_t j = i + 1; j < list.size(); ++j)
      if (list[j]->getViewSize().intersects(list[i]->getViewSize())) needed[j] = true;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    if (!needed[i] || !isChild(list[i])) continue;
    list[i]->draw(&context);
    list[i]->setDirty(false);
  }
}

void CFrame::draw(CView* view) {
  CDrawContext context(this);
  if (!view) {
    draw(&context);
  } else if (isChild(view)) {
    view->setDirty(true);
    drawViews(context, false);
  }
  presentDamage();
}

void CFrame::idle() {
  if (window) window->pumpEvents(*this, isTrackingMouse());
  CDrawContext context(this);
  if (fullRedraw)
    draw(&context);
  else
    drawViews(context, false);
  presentDamage();
}

void CFrame::doIdleStuff() {
  if (editor) editor->doIdleStuff();  // steps the window of the editor's own frame
  if (!editor || editor->getFrame() != this) {
    idle();
    if (window) window->idleStep();
  }
}

void CFrame::addDamage(const CRect& rect) {
  damage = damage.unite(rect.intersection(CRect(0, 0, size.width(), size.height())));
}

void CFrame::presentDamage() {
  if (damage.isEmpty() || !window || !image) return;
  ImageFlush(image);
  window->present(image, damage);
  damage = CRect();
}

void CFrame::exposed(const CRect& area) {
  if (!window || !image) return;
  if (fullRedraw) {
    CDrawContext context(this);
    draw(&context);
  }
  ImageFlush(image);
  window->present(image, area);
}

uint32_t CFrame::getPixel(int32_t x, int32_t y) const {
  return ImagePixel(image, x, y);
}

#ifndef _WIN32
bool CFrame::writePng(const char* path) const {
  return ImageWritePng(image, path);
}
#endif

void CFrame::logDrawCall(const CDrawCall& call) {
  if (COffscreenWindow* off = getOffscreen()) off->appendLog(call);
}

COffscreenWindow* CFrame::getOffscreen() const {
  return dynamic_cast<COffscreenWindow*>(window.get());
}

// --- Size ---

bool CFrame::setSize(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return false;
  if (window) window->resize(width, height, true);
  resizeImage(width, height);
  size = CRect(size.left, size.top, size.left + width, size.top + height);
  return true;
}

void CFrame::setViewSize(const CRect& rect) {
  if (rect.width() > 0 && rect.height() > 0 &&
      (rect.width() != size.width() || rect.height() != size.height())) {
    if (window) window->resize(rect.width(), rect.height(), false);
    resizeImage(rect.width(), rect.height());
  }
  size = rect;
  fullRedraw = true;
}

// --- Views ---

bool CFrame::addView(CView* view) {
  if (!view || isChild(view)) return false;
  views.push_back(view);
  view->setFrame(this);
  view->setDirty(true);
  return true;
}

bool CFrame::removeView(CView* view, bool withForget) {
  auto it = std::find(views.begin(), views.end(), view);
  if (it == views.end()) return false;
  views.erase(it);
  if (modalView == view) modalView = nullptr;
  if (focusView == view) {
    focusView = nullptr;  // no focus loss: the view is going away
    if (window) window->setTextInput(false);
  }
  view->setFrame(nullptr);
  if (withForget) delete view;
  return true;
}

void CFrame::removeAll(bool withForget) {
  while (!views.empty()) removeView(views.back(), withForget);
}

bool CFrame::isChild(const CView* view) const {
  return std::find(views.begin(), views.end(), view) != views.end();
}

bool CFrame::setModalView(CView* view) {
  if (view && modalView && view != modalView) return false;
  modalView = view;
  return true;
}

void CFrame::setFocusView(CView* view) {
  if (view == focusView) return;
  CView* old = focusView;
  focusView = view;
  if (window) window->setTextInput(view != nullptr);
  if (old) old->looseFocus(nullptr);
}

// --- Input ---

void CFrame::mouseDown(const CPoint& where) {
  CDrawContext context(this);
  CPoint p = where;
  mouse(&context, p);
  presentDamage();
}

void CFrame::mouse(CDrawContext* context, CPoint& where) {
  if (!mouseableArea.pointInside(where)) return;
  GestureScope gesture(gestureDepth);
  if (modalView) {
    modalView->mouse(context, where);
    return;
  }
  CView* target = nullptr;
  for (auto it = views.rbegin(); it != views.rend(); ++it) {
    CView* v = *it;
    if (v->getMouseEnabled() && v->getMouseableArea().pointInside(where)) {
      target = v;
      break;
    }
  }
  if (focusView && focusView != target) setFocusView(nullptr);
  if (target && isChild(target)) target->mouse(context, where);
}

bool CFrame::onKeyDown(const VstKeyCode& key) {
  return focusView ? focusView->onKeyDown(key) : false;
}

void CFrame::setCursor(CCursorType cursor) {
  if (window) window->setCursor(cursor);
}

int32_t CFrame::popupMenu(const std::vector<std::string>& entries, int32_t checked,
                          const CRect& under) {
  if (!window || entries.empty()) return -1;
  presentDamage();
  GestureScope gesture(gestureDepth);
  int32_t chosen = window->popupMenu(entries, checked, under);
  return chosen >= 0 && chosen < static_cast<int32_t>(entries.size()) ? chosen : -1;
}

// --- Host ---

void CFrame::beginEdit(int32_t tag) {
  if (editor)
    if (auto* fx = dynamic_cast<AudioEffectX*>(editor->getEffect())) fx->beginEdit(tag);
}

void CFrame::endEdit(int32_t tag) {
  if (editor)
    if (auto* fx = dynamic_cast<AudioEffectX*>(editor->getEffect())) fx->endEdit(tag);
}

void* CFrame::getSystemWindow() const {
  return window ? window->nativeWindow() : nullptr;
}

void* CFrame::getOuterWindow() const {
  return window ? window->outerWindow() : nullptr;
}

void CFrame::focusOuterWindow() {
  if (window) window->focusOuterWindow();
}
