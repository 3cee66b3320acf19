// The two panel sizes and the about screen: enlarging adds the wheels and the keyboard and
// makes the window 370 high, shrinking removes them and makes it 245 high; the about screen
// is a modal view over the enlarged panel.
#include "core/tmessage.h"
#include "editor/controls_key.h"
#include "editor/controls_logo.h"
#include "editor/z8editor.h"
#include "gui/cbitmap.h"
#include "plugin/z8.h"

namespace {

TMessage gNoWindowError(TStr("The editor window is not open."));

void ShowTitled(const char* title) {
  TMessage caption{TStr(title)};
  ShowPendingError(&caption);
}

}  // namespace

void Z8Editor::ResizeEditor(int32_t width, int32_t height) {
  if (!plugin || plugin->resizeAllowed == 0) return;
  // Only a host that says yes is asked; when it does not do it, the frame resizes the windows.
  const bool hostDid = plugin->canHostDo("sizeWindow") > 0 && plugin->sizeWindow(width, height);
  if (!hostDid && frame) frame->setSize(width, height);
  rect.right = static_cast<int16_t>(width);
  rect.bottom = static_cast<int16_t>(height);
  if (frame) {
    frame->setViewSize(CRect(0, 0, width, height));
    frame->setMouseableArea(CRect(0, 0, width, height));
  }
}

bool Z8Editor::Enlarge() {
  // Back to the small panel as it was: no half-made keyboard stays behind, and the size the
  // host is told is the size the window has.
  auto undo = [this] {
    DeleteKeys();
    DeleteControl(kTagModWheel);
    DeleteControl(kTagPitchWheel);
    if (frame && frame->getHeight() != kPanelHeightSmall) {
      ResizeEditor(kPanelWidth, kPanelHeightSmall);
    }
    if (plugin) plugin->ClearUiFlagBits(kUiEnlarged);
    ShowTitled("Failed to enlarge editor !");
  };
  try {
    if (frame && frame->getHeight() >= kPanelHeightLarge) return false;
    // With the window closed the size flag alone counts: the next open follows it. An open
    // small window is enlarged even when the flag already says large (the host's enlarge
    // command and a restored chunk set it before the window follows).
    if (!plugin || !frame) return false;
    ResizeEditor(kPanelWidth, kPanelHeightLarge);
    if (!CreateWheels() || !CreateKeyboard()) {
      undo();
      return false;
    }
    plugin->SetUiFlags(kUiEnlarged);
    if (aboutView && aboutView->getValue() == 0.0f) frame->draw(static_cast<CView*>(nullptr));
    return true;
  } catch (...) {
    try {
      undo();
    } catch (...) {
    }
    return false;
  }
}

bool Z8Editor::Shrink() {
  try {
    if (!plugin || plugin->resizeAllowed == 0) return false;
    if (frame && frame->getHeight() <= kPanelHeightSmall) return false;
    if (aboutView && aboutView->getValue() != 0.0f) return false;
    if (!plugin->HasUiFlags(kUiEnlarged) || !frame) return false;
    DeleteKeys();
    DeleteControl(kTagModWheel);
    DeleteControl(kTagPitchWheel);
    plugin->ClearUiFlagBits(kUiEnlarged);
    ResizeEditor(kPanelWidth, kPanelHeightSmall);
    frame->draw(static_cast<CView*>(nullptr));
    return true;
  } catch (...) {
    ShowTitled("Failed to shrink editor !");
    return false;
  }
}

void Z8Editor::ShowAbout(bool mouseEnabled) {
  try {
    if (!frame) {
      if (gCleanupDepth == 0) gPendingError = &gNoWindowError;
      ShowTitled("Error while creating about screen !");
      return;
    }
    // One about screen at a time: a second request leaves the first one showing.
    if (aboutView) return;
    aboutBitmap = new CBitmap(kBmpAbout);
    aboutView = new Z8About(CRect(0, 0, aboutBitmap->getWidth(), aboutBitmap->getHeight()), this,
                            kTagAbout, aboutBitmap);
    savedHeight = frame->getHeight();
    if (savedHeight < kPanelHeightLarge) Enlarge();
    frame->addView(aboutView);
    frame->setModalView(aboutView);
    aboutView->setMouseEnabled(mouseEnabled);
    aboutView->setValue(1.0f);
    aboutView->redraw();
  } catch (...) {
    CloseAbout();
    ShowTitled("Error while creating about screen !");
  }
}

void Z8Editor::CloseAbout() {
  if (aboutView) {
    Z8About* view = aboutView;
    aboutView = nullptr;
    if (frame) {
      if (frame->getModalView() == view) frame->setModalView(nullptr);
      frame->removeView(view, false);
    }
    delete view;
  }
  if (aboutBitmap) {
    aboutBitmap->forget();
    aboutBitmap = nullptr;
  }
}
