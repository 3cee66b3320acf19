// The frame: the editor's window over the host's window. It owns the views added to it (drawn
// in the order they were added, over its background bitmap), keeps the image they draw into,
// routes clicks (to the modal view, else to the last-added mouse-enabled view under the
// pointer, edges included) and keys (to the view with keyboard focus), and redraws the views
// whose value changed in each idle pass.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/cdrawcontext.h"
#include "gui/cimage.h"
#include "gui/cview.h"
#include "gui/platform_window.h"

class AEffGUIEditor;
class COffscreenWindow;

class CFrame : public CView {
 public:
  // A window of size.width() x size.height() inside the host's window systemWindow.
  CFrame(const CRect& size, void* systemWindow, AEffGUIEditor* editor);
  // Deletes the views still in the frame and closes the window.
  ~CFrame() override;

  // False when the window could not be made (no display, bad parent): nothing will show.
  bool isOpen() const;

  // --- Drawing ---
  // Background, then every view in adding order.
  void draw(CDrawContext* context) override;
  // Null: the whole frame drawn and shown at once; else that view (and the views added after
  // it that overlap it) drawn and shown at once.
  void draw(CView* view = nullptr);
  void drawView(CView* view) { draw(view); }
  // The frame's part of an editor idle pass: pending events, then every dirty view redrawn
  // and shown.
  void idle();
  // One editor idle pass from a mouse loop (the editor's doIdleStuff; the frame's own idle
  // when there is no editor).
  void doIdleStuff();

  // --- Size ---
  // Resizes the frame's window and the windows that enclose it (the host's), and the image.
  bool setSize(int32_t width, int32_t height);
  // Resizes the frame's own window and the image when the size changes.
  void setViewSize(const CRect& rect) override;

  // --- Views (the frame owns them) ---
  bool addView(CView* view);
  // Takes the view out; withForget also deletes it. False when it is not in the frame.
  bool removeView(CView* view, bool withForget = true);
  void removeAll(bool withForget = true);
  bool isChild(const CView* view) const;
  int32_t getNbViews() const { return static_cast<int32_t>(views.size()); }
  // One modal view at a time: false when another is set. Null clears.
  bool setModalView(CView* view);
  CView* getModalView() const { return modalView; }
  // The view that gets typed keys; changing it lets the old one lose focus.
  void setFocusView(CView* view);
  CView* getFocusView() const { return focusView; }

  // --- Input ---
  // A button went down at where: runs the click (from the window's events or a test).
  void mouseDown(const CPoint& where);
  void mouse(CDrawContext* context, CPoint& where) override;
  // A typed key: to the focus view; true when used.
  bool onKeyDown(const VstKeyCode& key) override;
  // True while a view runs a mouse gesture.
  bool isTrackingMouse() const { return gestureDepth > 0; }
  void setCursor(CCursorType cursor);
  // Runs a pop-up menu under a rectangle; the chosen index or -1.
  int32_t popupMenu(const std::vector<std::string>& entries, int32_t checked, const CRect& under);

  // --- Host ---
  void beginEdit(int32_t tag);
  void endEdit(int32_t tag);
  AEffGUIEditor* getEditor() const { return editor; }
  void* getParentSystemWindow() const { return parentWindow; }
  void* getSystemWindow() const;
  // The window around the editor that owns the keyboard when no text field edits.
  void* getOuterWindow() const;
  void focusOuterWindow();

  // --- Image, for backends and tests ---
  CImage* getImage() const { return image; }
  void addDamage(const CRect& rect);
  // Shows what was drawn since the last call.
  void presentDamage();
  // 0xRRGGBB of a pixel of the image, 0 outside it.
  uint32_t getPixel(int32_t x, int32_t y) const;
#ifndef _WIN32
  bool writePng(const char* path) const;
#endif
  void logDrawCall(const CDrawCall& call);

  IPlatformWindow* getPlatformWindow() const {
    return window.get();
  }
  // The offscreen window when the frame has one (tests), else null.
  COffscreenWindow* getOffscreen() const;
  // Called by the window when it shows again after being covered.
  void exposed(const CRect& area);

 private:
  void resizeImage(int32_t width, int32_t height);
  void drawViews(CDrawContext& context, bool all);

  AEffGUIEditor* editor;
  void* parentWindow;
  std::unique_ptr<IPlatformWindow> window;
  CImage* image = nullptr;
  std::vector<CView*> views;
  CView* modalView = nullptr;
  CView* focusView = nullptr;
  CRect damage;
  bool fullRedraw = true;
  int32_t gestureDepth = 0;
};
