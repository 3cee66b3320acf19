// Bitmaps by resource id. A resource is an image of fixed size that a drawer function paints
// (on Windows: a bitmap resource of the module, read) the first time any bitmap of that id needs
// its pixels; the image is then kept for the life of the process and shared by every bitmap
// object of the id. Making a bitmap costs no drawing: a host that makes instances without ever
// opening an editor pays nothing for the pixels. Bitmap objects are reference counted:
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
  // The image of a registered resource; an unknown or blocked id, or one whose drawing failed
  // before, gives a bitmap without image.
  explicit CBitmap(int32_t resourceId);
  virtual ~CBitmap();

  CBitmap(const CBitmap&) = delete;
  CBitmap& operator=(const CBitmap&) = delete;

  // Copies the part of the image that starts at offset into rect, clipped to both the image and
  // the rectangle (a part outside the image is not drawn). Opaque.
  void draw(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint(0, 0));

  int32_t getWidth() const { return width; }
  int32_t getHeight() const { return height; }
  // The image (drawn now when no bitmap of the id needed it before), null when the bitmap has
  // none: its resource was not available when it was made, or its drawing failed.
  void* getHandle() const { return image(); }
  CImage* getSurface() const { return image(); }
  bool isLoaded() const { return image() != nullptr; }
  // Whether the resource could be had when the bitmap was made, known without drawing it.
  bool isAvailable() const { return available; }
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
  CImage* image() const;

  int32_t resourceId = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool available = false;
  // Set once, by the first caller that needs the pixels (editors on several threads may share
  // a bitmap); one image reference held.
  mutable std::atomic<CImage*> surface{nullptr};
  std::atomic<int32_t> references{1};
};
