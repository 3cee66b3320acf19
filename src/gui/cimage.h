// The pixel images that frames draw into and bitmaps hold: 32-bit pixels 0x00RRGGBB. On Linux
// an image is a Cairo image surface; on Windows a block of pixels of our own, which for a
// frame is a DIB section that GDI draws text into. Images are reference counted: a new one
// holds one reference.
#pragma once

#include <cstdint>

#ifdef _WIN32
struct CWin32Image;
using CImage = CWin32Image;
#else
typedef struct _cairo_surface cairo_surface_t;
using CImage = cairo_surface_t;
#endif

// A width x height image cleared to black that views can draw into; null when it cannot be made.
CImage* ImageCreate(int32_t width, int32_t height);
CImage* ImageRetain(CImage* image);
void ImageRelease(CImage* image);
int32_t ImageWidth(const CImage* image);
int32_t ImageHeight(const CImage* image);
// Finishes drawing that is still pending, before the pixels are read or shown.
void ImageFlush(CImage* image);
// Copies the part of source that fits into dest's top-left corner.
void ImageCopyInto(CImage* dest, CImage* source);
// 0xRRGGBB of a pixel, 0 outside the image.
uint32_t ImagePixel(CImage* image, int32_t x, int32_t y);

typedef struct _cairo cairo_t;
// Paints an image of the given size (the context starts cleared to black); Linux only.
using ImageDrawer = void (*)(cairo_t* cr, int32_t width, int32_t height);

#ifdef _WIN32
// A bitmap resource (RT_BITMAP, 24 or 32 bits per pixel, uncompressed) of the module that holds
// this code, or null when it has none of that id or it cannot be read.
CImage* ImageFromModuleResource(int32_t resourceId);
// The size of such a resource, read from its header without decoding it; false when the module
// has no such resource or it is not a bitmap that ImageFromModuleResource reads.
bool ModuleResourceSize(int32_t resourceId, int32_t* width, int32_t* height);
#else
// An image painted by drawer; null when drawing fails.
CImage* ImageFromDrawer(int32_t width, int32_t height, ImageDrawer drawer);
bool ImageWritePng(CImage* image, const char* path);
#endif
