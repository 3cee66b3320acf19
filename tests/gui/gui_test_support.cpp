// Test strips, offscreen frames, the virtual clock and the fake host of the toolkit tests.
#include "gui_test_support.h"

namespace guitest {
namespace {

void FillImages(cairo_t* cr, int32_t w, int32_t imageHeight, int32_t count) {
  for (int32_t k = 0; k < count; ++k) {
    uint32_t c = ImageColour(k);
    cairo_set_source_rgb(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0,
                         (c & 255) / 255.0);
    cairo_rectangle(cr, 0, k * imageHeight, w, imageHeight);
    cairo_fill(cr);
  }
}

void Fill(cairo_t* cr, uint32_t c, int32_t x, int32_t y, int32_t w, int32_t h) {
  cairo_set_source_rgb(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
}

int32_t gCounted = 0;

}  // namespace

void RegisterTestResources() {
  if (CBitmap::isRegistered(kStrip8)) return;
  CBitmap::registerResource(kStrip8, 10, 80,
                            [](cairo_t* cr, int32_t w, int32_t) { FillImages(cr, w, 10, 8); });
  CBitmap::registerResource(kDigitStrip, 6, 80,
                            [](cairo_t* cr, int32_t w, int32_t) { FillImages(cr, w, 8, 10); });
  CBitmap::registerResource(
      kOnImage, 10, 20, [](cairo_t* cr, int32_t w, int32_t h) { Fill(cr, 0x00FF00, 0, 0, w, h); });
  CBitmap::registerResource(
      kOffImage, 10, 20, [](cairo_t* cr, int32_t w, int32_t h) { Fill(cr, 0x0000FF, 0, 0, w, h); });
  CBitmap::registerResource(kHalves, 10, 20, [](cairo_t* cr, int32_t w, int32_t) {
    Fill(cr, 0x111111, 0, 0, w, 10);
    Fill(cr, 0xEEEEEE, 0, 10, w, 10);
  });
  CBitmap::registerResource(
      kBack, 100, 60, [](cairo_t* cr, int32_t w, int32_t h) { Fill(cr, 0x202020, 0, 0, w, h); });
  CBitmap::registerResource(kCountedId, 4, 4, [](cairo_t* cr, int32_t w, int32_t h) {
    ++gCounted;
    Fill(cr, 0x123456, 0, 0, w, h);
  });
}

int32_t CountedDraws() {
  return gCounted;
}

std::unique_ptr<CFrame> MakeFrame(AEffGUIEditor* editor) {
  RegisterTestResources();
  SetGuiBackend(GuiBackend::kOffscreen);
  static int parentWindow;
  auto frame = std::make_unique<CFrame>(CRect(0, 0, 100, 60), &parentWindow, editor);
  CBitmap* back = new CBitmap(kBack);
  frame->setBackground(back);
  back->forget();
  frame->draw();
  return frame;
}

COffscreenWindow& Offscreen(CFrame& frame) {
  return *frame.getOffscreen();
}

uint32_t VirtualClock::now = 1000;
uint32_t VirtualClock::sleptTotal = 0;

VirtualClock::VirtualClock() {
  now = 1000;
  sleptTotal = 0;
  gui_clock::SetClock([] { return now; },
                      [](uint32_t ms) {
                        now += ms;
                        sleptTotal += ms;
                      });
}

VirtualClock::~VirtualClock() {
  gui_clock::SetClock(nullptr, nullptr);
}

std::vector<int32_t> FakeHost::opcodes;
std::vector<int32_t> FakeHost::indices;
intptr_t FakeHost::canSizeWindow = 0;

FakeHost::FakeHost() {
  opcodes.clear();
  indices.clear();
  canSizeWindow = 0;
}

FakeHost::~FakeHost() = default;

int32_t FakeHost::count(int32_t opcode) const {
  int32_t n = 0;
  for (int32_t op : opcodes) n += op == opcode;
  return n;
}

intptr_t FakeHost::Callback(AEffect*, int32_t opcode, int32_t index, intptr_t, void*, float) {
  opcodes.push_back(opcode);
  indices.push_back(index);
  if (opcode == audioMasterVersion) return 2400;
  if (opcode == audioMasterCanDo) return canSizeWindow;
  return 0;
}

}  // namespace guitest
