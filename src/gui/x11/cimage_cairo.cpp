// Images as Cairo image surfaces (RGB24: the pixel's upper byte is unused).
#include <cairo.h>

#include <algorithm>

#include "gui/cimage.h"

namespace {

// Keeps images as reference-counted Cairo surfaces, which CImage pointers stand for directly.
// ImageCreate and ImageFromDrawer hand the caller one reference, ImageRetain adds one and
// ImageRelease drops one, the last freeing the pixels. Both creators start from a black surface
// and answer null on failure, and the other functions accept a null image.
cairo_surface_t* BlackSurface(int32_t width, int32_t height) {
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    return nullptr;
  }
  return image;  // Cairo clears new image surfaces
}

}  // namespace

CImage* ImageCreate(int32_t width, int32_t height) {
  return BlackSurface(width, height);
}

CImage* ImageRetain(CImage* image) {
  return image ? cairo_surface_reference(image) : nullptr;
}

void ImageRelease(CImage* image) {
  if (image) cairo_surface_destroy(image);
}

int32_t ImageWidth(const CImage* image) {
  return image ? cairo_image_surface_get_width(const_cast<CImage*>(image)) : 0;
}

int32_t ImageHeight(const CImage* image) {
  return image ? cairo_image_surface_get_height(const_cast<CImage*>(image)) : 0;
}

void ImageFlush(CImage* image) {
  if (image) cairo_surface_flush(image);
}

void ImageCopyInto(CImage* dest, CImage* source) {
  if (!dest || !source) return;
  cairo_t* cr = cairo_create(dest);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, source, 0, 0);
  // Only the common area is copied: a 150x120 source into a 200x100 image fills 150x100 and leaves
  // the rest as it was.
  cairo_rectangle(cr, 0, 0, std::min(ImageWidth(dest), ImageWidth(source)),
                  std::min(ImageHeight(dest), ImageHeight(source)));
  cairo_fill(cr);
  cairo_destroy(cr);
}

uint32_t ImagePixel(CImage* image, int32_t x, int32_t y) {
  // Outside the image the answer is 0, the same as for a black pixel.
  if (!image || x < 0 || y < 0 || x >= ImageWidth(image) || y >= ImageHeight(image)) return 0;
  // Pending drawing has to reach the memory before it is read directly.
  cairo_surface_flush(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int32_t stride = cairo_image_surface_get_stride(image);
  // Rows are stride bytes apart, which may be more than width * 4; the mask drops the unused byte
  // and leaves 0xRRGGBB.
  return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF;
}

CImage* ImageFromDrawer(int32_t width, int32_t height, ImageDrawer drawer) {
  cairo_surface_t* image = BlackSurface(width, height);
  if (!image) return nullptr;
  cairo_t* cr = cairo_create(image);
  drawer(cr, width, height);
  // A Cairo context keeps its first error, so one check covers all of the drawer's calls; it must
  // come before the context is destroyed.
  const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_flush(image);
  if (!ok) {
    cairo_surface_destroy(image);
    return nullptr;
  }
  return image;
}

bool ImageWritePng(CImage* image, const char* path) {
  return image && path && cairo_surface_write_to_png(image, path) == CAIRO_STATUS_SUCCESS;
}
