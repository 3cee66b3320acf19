// Bitmap resources: drawn once, on first use, and shared, unknown and blocked ids give no image,
// reference counting frees the object with the last reference, and blits stay inside their source.
#include <gtest/gtest.h>

#include <thread>

#include "gui_test_support.h"

using namespace guitest;

// Making bitmaps draws nothing; the first that needs pixels draws them, once, for all of them,
// even when two threads ask at the same moment.
TEST(Bitmap, ResourceImageIsDrawnOnFirstUseOnceAndShared) {
  RegisterTestResources();
  int32_t before = CountedDraws();
  CBitmap* a = new CBitmap(kCountedId);
  CBitmap* b = new CBitmap(kCountedId);
  EXPECT_EQ(CountedDraws() - before, 0);
  EXPECT_TRUE(a->isAvailable());
  EXPECT_EQ(a->getWidth(), 4);
  EXPECT_EQ(a->getHeight(), 4);
  void* seen[2] = {};
  std::thread first([&] { seen[0] = a->getHandle(); });
  std::thread second([&] { seen[1] = b->getHandle(); });
  first.join();
  second.join();
  EXPECT_NE(seen[0], nullptr);
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(a->getHandle(), seen[0]);
  EXPECT_EQ(CountedDraws() - before, 1);
  a->forget();
  b->forget();
  CBitmap c(kCountedId);
  EXPECT_EQ(c.getHandle(), seen[0]);
  EXPECT_EQ(CountedDraws() - before, 1);
}

TEST(Bitmap, UnknownOrBlockedIdHasNoImage) {
  RegisterTestResources();
  CBitmap unknown(12345);
  EXPECT_EQ(unknown.getHandle(), nullptr);
  EXPECT_EQ(unknown.getWidth(), 0);
  CBitmap::setResourceBlocked(kOnImage, true);
  CBitmap blocked(kOnImage);
  EXPECT_EQ(blocked.getHandle(), nullptr);
  CBitmap::setResourceBlocked(kOnImage, false);
  CBitmap again(kOnImage);
  EXPECT_NE(again.getHandle(), nullptr);
  EXPECT_FALSE(CBitmap::registerResource(kOnImage, 1, 1, [](cairo_t*, int32_t, int32_t) {}));
}

TEST(Bitmap, LastReferenceDeletesAndViewsHoldOne) {
  RegisterTestResources();
  int32_t live = CBitmap::liveCount();
  CBitmap* bitmap = new CBitmap(kStrip8);
  EXPECT_EQ(bitmap->getNbReference(), 1);
  {
    CView view(CRect(0, 0, 10, 10));
    view.setBackground(bitmap);
    EXPECT_EQ(bitmap->getNbReference(), 2);
    auto* control = new CControl(CRect(0, 0, 10, 10), nullptr, 0, bitmap);
    EXPECT_EQ(bitmap->getNbReference(), 3);
    delete control;
    view.setBackground(nullptr);
    EXPECT_EQ(bitmap->getNbReference(), 1);
    view.setBackground(bitmap);  // the view's destructor gives it back
  }
  EXPECT_EQ(bitmap->getNbReference(), 1);
  bitmap->forget();
  EXPECT_EQ(CBitmap::liveCount(), live);
}

TEST(Bitmap, BlitIsClippedToItsSource) {
  RegisterTestResources();
  CBitmap bitmap(kStrip8);  // 10 x 80
  auto frame = MakeFrame();
  CDrawContext context(frame.get());
  Offscreen(*frame).clearDrawLog();
  // Asks for 20 x 20 from (5, 75): only the 5 x 5 corner inside the image is drawn.
  bitmap.draw(&context, CRect(30, 30, 50, 50), CPoint(5, 75));
  ASSERT_EQ(Offscreen(*frame).drawLog().size(), 1u);
  EXPECT_EQ(Offscreen(*frame).drawLog()[0].drawn, CRect(30, 30, 35, 35));
  EXPECT_EQ(frame->getPixel(30, 30), ImageColour(7));
  EXPECT_EQ(frame->getPixel(34, 34), ImageColour(7));
  EXPECT_EQ(frame->getPixel(35, 30), 0x202020u);
  EXPECT_EQ(frame->getPixel(30, 35), 0x202020u);
  // Entirely outside the image (a frame index beyond the strip): nothing at all.
  bitmap.draw(&context, CRect(60, 10, 70, 20), CPoint(0, 80));
  EXPECT_TRUE(Offscreen(*frame).drawLog().back().drawn.isEmpty());
  EXPECT_EQ(frame->getPixel(60, 10), 0x202020u);
  // Negative offsets start inside the destination.
  bitmap.draw(&context, CRect(70, 40, 80, 50), CPoint(-4, -4));
  EXPECT_EQ(frame->getPixel(73, 43), 0x202020u);
  EXPECT_EQ(frame->getPixel(74, 44), ImageColour(0));
}
