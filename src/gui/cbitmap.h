// Bitmaps by resource id. A resource is an image of fixed size that a drawer function paints
// the first time any bitmap of that id is made (on Windows: a bitmap resource of the module,
// read the first time); the image is then kept for the life of the process and shared by every
// bitmap object of the id. Bitmap objects are reference counted:
// a new one holds one reference, remember adds one, forget gives one back and deletes the
// object with the last. The count is atomic: a bitmap may be shared by editors on several
// threads.
#pragma once

#include <atomic>
#include <cstdint>

#include "gui/cimage.h"
#include "gui/gui_types.h"

class CDrawContext;

// Paints a resource image of the given size (the context starts cleared to black).
using BitmapDrawer = ImageDrawer;

class CBitmap {
 public:
  // The image of a registered resource; an unknown or blocked id gives a bitmap without image.
  explicit CBitmap(int32_t resourceId);
  virtual ~CBitmap();

  CBitmap(const CBitmap&) = delete;
  CBitmap& operator=(const CBitmap&) = delete;

  // Copies the part of the image that starts at offset into rect, clipped to both the image and
  // the rectangle (a part outside the image is not drawn). Opaque.
  void draw(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint(0, 0));

  int32_t getWidth() const { return width; }
  int32_t getHeight() const { return height; }
  // The image, null when the bitmap has none.
  void* getHandle() const { return surface; }
  CImage* getSurface() const { return surface; }
  bool isLoaded() const { return surface != nullptr; }
  int32_t getResourceID() const { return resourceId; }

  void remember() { references.fetch_add(1, std::memory_order_relaxed); }
  void forget();
  int32_t getNbReference() const { return references.load(std::memory_order_acquire); }

  // --- The resource registry (user-interface thread) ---
#ifndef _WIN32
  // Registers a drawer for an id; false when the id is taken or the size is not positive.
  static bool registerResource(int32_t resourceId, int32_t width, int32_t height,
                               BitmapDrawer drawer);
#endif
  static bool isRegistered(int32_t resourceId);
  // Makes a resource fail to load from now on (or load again); for tests of load failures.
  static void setResourceBlocked(int32_t resourceId, bool blocked);
  // The shared image of a resource (drawn on first use), or null; no reference is added.
  static CImage* resourceImage(int32_t resourceId);
  // Number of live bitmap objects, for leak checks in tests.
  static int32_t liveCount();

 private:
  int32_t resourceId = 0;
  int32_t width = 0;
  int32_t height = 0;
  CImage* surface = nullptr;  // one image reference held
  std::atomic<int32_t> references{1};
};
