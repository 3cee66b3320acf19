// A plug-in with its editor on the offscreen window backend, for editor tests: a host that
// answers only the version query, the panel artwork registered, and helpers to read the
// frame's pixels against the bitmap images.
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "editor/artwork.h"
#include "editor/z8editor.h"
#include "gui/cbitmap.h"
#include "gui/gui_clock.h"
#include "gui/offscreen_window.h"
#include "gui/platform_window.h"
#include "module/z8edit.h"

namespace z8edtest {

// What the plug-in asked of the host: automation, begin-edit and end-edit, with the index.
struct HostCall {
  int32_t opcode;
  int32_t index;
  float value;
};
inline std::vector<HostCall>& HostCalls() {
  static std::vector<HostCall> calls;
  return calls;
}

inline intptr_t QuietHost(AEffect*, int32_t opcode, int32_t index, intptr_t, void*, float value) {
  if (opcode == audioMasterAutomate || opcode == audioMasterBeginEdit ||
      opcode == audioMasterEndEdit) {
    HostCalls().push_back({opcode, index, value});
  }
  return opcode == audioMasterVersion ? 2400 : 0;
}

// A clock that only moves when the toolkit sleeps, so that the editor's waits and paced idle
// passes take no real time.
struct VirtualTicks {
  static uint32_t& Now() {
    static uint32_t now = 1000;
    return now;
  }
  static void Install() {
    Now() = 1000;
    gui_clock::SetClock([] { return Now(); }, [](uint32_t ms) { Now() += ms; });
  }
  static void Remove() { gui_clock::SetClock(nullptr, nullptr); }
};

// Every bitmap of the panel with its size. The panel's artwork is registered; an id it lacks
// gets a stand-in whose rows are coded by their y, so that any source offset shows.
struct ArtSize {
  int32_t id, width, height;
};
constexpr ArtSize kArtSizes[] = {
    {10000, 760, 370}, {10001, 13, 68},  {10002, 13, 68},  {10003, 13, 68},   {10004, 24, 2816},
    {10005, 24, 2816}, {10006, 100, 46}, {10007, 10, 140}, {10008, 10, 4544}, {10009, 41, 62},
    {10010, 11, 11},   {10011, 11, 11},  {10012, 18, 84},  {10013, 11, 134},  {10014, 18, 84},
    {10015, 10, 134},  {10016, 18, 84},  {10017, 10, 134}, {10018, 18, 84},   {10019, 11, 134},
    {10020, 18, 84},   {10021, 8, 134},  {10022, 18, 84},  {10023, 10, 134},  {10024, 17, 84},
    {10025, 8, 134},   {10026, 13, 134}, {10027, 18, 218}, {11000, 760, 370},
};

inline void RowCoded(cairo_t* cr, int32_t w, int32_t h) {
  for (int32_t y = 0; y < h; ++y) {
    cairo_set_source_rgb(cr, (y & 0xFF) / 255.0, ((y >> 8) & 0xFF) / 255.0, 0.5);
    cairo_rectangle(cr, 0, y, w, 1);
    cairo_fill(cr);
  }
}

inline void EnsureArtwork() {
  RegisterArtwork();
  for (const ArtSize& a : kArtSizes) {
    if (!CBitmap::isRegistered(a.id)) CBitmap::registerResource(a.id, a.width, a.height, RowCoded);
  }
}

// 0xRRGGBB of a pixel of a resource image.
inline uint32_t ResourcePixel(int32_t id, int32_t x, int32_t y) {
  cairo_surface_t* s = CBitmap::resourceImage(id);
  if (!s) return 0xFFFFFFFF;
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  return reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF;
}

// True when the frame shows, in rect, the resource image from the source offset.
inline bool ShowsImage(CFrame* frame, const CRect& rect, int32_t id, int32_t srcX, int32_t srcY) {
  for (int32_t y = 0; y < rect.height(); ++y) {
    for (int32_t x = 0; x < rect.width(); ++x) {
      if (frame->getPixel(rect.left + x, rect.top + y) != ResourcePixel(id, srcX + x, srcY + y))
        return false;
    }
  }
  return true;
}

inline void* FakeWindow() {
  return reinterpret_cast<void*>(uintptr_t{0x5A38});
}

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetGuiBackend(GuiBackend::kOffscreen);
    EnsureArtwork();
    VirtualTicks::Install();
    HostCalls().clear();
    plugin = std::make_unique<Z8Edit>(&QuietHost);
    ASSERT_FALSE(plugin->InitFailed());
    editor = static_cast<Z8Editor*>(plugin->getEditor());
    ASSERT_NE(editor, nullptr);
  }
  void TearDown() override {
    plugin.reset();
    VirtualTicks::Remove();
    AEffGUIEditor::knobMode.store(kLinearMode);  // the process-wide mode a new editor sets
  }

  bool Open(bool large) {
    if (large) {
      plugin->SetUiFlags(kUiEnlarged);
    } else {
      plugin->ClearUiFlagBits(kUiEnlarged);
    }
    return editor->open(FakeWindow());
  }
  CFrame* Frame() const { return editor->getFrame(); }
  COffscreenWindow& Window() const { return *Frame()->getOffscreen(); }
  // A press at the centre of a control (or dy below its top when dy >= 0), then the pointer
  // states that follow, one per idle pass.
  void Press(int32_t tag, int32_t buttons, const std::vector<COffscreenWindow::PointerState>& then,
             int32_t dy = -1) {
    const CRect& r = editor->GetControl(tag)->getViewSize();
    Window().click(*Frame(), (r.left + r.right) / 2, dy >= 0 ? r.top + dy : (r.top + r.bottom) / 2,
                   buttons, then);
  }
  // The outgoing MIDI and the notes the editor queued for the audio thread, taken out.
  static std::vector<Z8MidiMessage> Take(SpscQueue<Z8MidiMessage, 256>& queue) {
    std::vector<Z8MidiMessage> out;
    Z8MidiMessage m;
    while (queue.Pop(m)) out.push_back(m);
    return out;
  }
  std::vector<Z8MidiMessage> MidiOut() { return Take(plugin->uiMidiOutQueue); }
  std::vector<Z8MidiMessage> Notes() { return Take(plugin->uiNoteQueue); }
  static int32_t CountCalls(int32_t opcode) {
    int32_t n = 0;
    for (const HostCall& c : HostCalls()) n += c.opcode == opcode;
    return n;
  }
  // Applies the mailbox and draws what changed.
  void Idle() { editor->idle(); }

  std::unique_ptr<Z8Edit> plugin;
  Z8Editor* editor = nullptr;
};

}  // namespace z8edtest
