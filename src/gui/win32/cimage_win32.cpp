// Images on Windows: DIB sections for frames, memory for bitmaps read from the module.
#include "gui/win32/cimage_win32.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "gui/bmp_file.h"
#include "platform/module_instance.h"

HINSTANCE ToolkitModule() {
  HMODULE module = nullptr;
  GetModuleHandleExA(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCSTR>(&ToolkitModule), &module);
  return module;
}

BITMAPINFO TopDownDibInfo(int32_t width, int32_t height) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // rows from the top
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

CImage* ImageCreate(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return nullptr;
  auto* image = new (std::nothrow) CWin32Image;
  if (!image) return nullptr;
  BITMAPINFO info = TopDownDibInfo(width, height);
  void* bits = nullptr;
  image->dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  image->dc = image->dib ? CreateCompatibleDC(nullptr) : nullptr;
  if (!image->dib || !image->dc || !bits) {
    if (image->dc) DeleteDC(image->dc);
    if (image->dib) DeleteObject(image->dib);
    delete image;
    return nullptr;
  }
  image->previousBitmap = SelectObject(image->dc, image->dib);
  image->width = width;
  image->height = height;
  image->bits = static_cast<uint32_t*>(bits);
  std::memset(bits, 0, static_cast<size_t>(width) * height * 4);  // black
  return image;
}

CImage* ImageRetain(CImage* image) {
  if (image) ++image->references;
  return image;
}

void ImageRelease(CImage* image) {
  if (!image || --image->references > 0) return;
  if (image->dc) {
    SelectObject(image->dc, image->previousBitmap);
    DeleteDC(image->dc);
  }
  if (image->dib) DeleteObject(image->dib);
  delete image;
}

int32_t ImageWidth(const CImage* image) {
  return image ? image->width : 0;
}

int32_t ImageHeight(const CImage* image) {
  return image ? image->height : 0;
}

void ImageFlush(CImage* image) {
  if (image && image->dc) GdiFlush();
}

void ImageCopyInto(CImage* dest, CImage* source) {
  if (!dest || !source) return;
  ImageFlush(source);
  ImageFlush(dest);
  const int32_t w = std::min(dest->width, source->width);
  const int32_t h = std::min(dest->height, source->height);
  for (int32_t y = 0; y < h; ++y) std::memcpy(dest->row(y), source->row(y), w * sizeof(uint32_t));
}

uint32_t ImagePixel(CImage* image, int32_t x, int32_t y) {
  if (!image || x < 0 || y < 0 || x >= image->width || y >= image->height) return 0;
  ImageFlush(image);
  return image->row(y)[x] & 0xFFFFFF;
}

namespace {

// The bytes of a bitmap resource of the module (mapped with it: nothing is copied), or null.
const uint8_t* ModuleBitmap(int32_t resourceId, size_t* size) {
  if (resourceId <= 0 || resourceId > 0xFFFF) return nullptr;
  HINSTANCE module = ToolkitModule();
  HRSRC found =
      FindResourceA(module, MAKEINTRESOURCEA(resourceId), MAKEINTRESOURCEA(2) /* RT_BITMAP */);
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) return nullptr;
  *size = SizeofResource(module, found);
  return static_cast<const uint8_t*>(data);
}

}  // namespace

bool ModuleResourceSize(int32_t resourceId, int32_t* width, int32_t* height) {
  size_t size = 0;
  const uint8_t* data = ModuleBitmap(resourceId, &size);
  return data && DibSize(data, size, width, height);
}

CImage* ImageFromModuleResource(int32_t resourceId) {
  size_t size = 0;
  const uint8_t* data = ModuleBitmap(resourceId, &size);
  if (!data) return nullptr;
  try {
    BmpPixels pixels;
    if (!DecodeDib(data, size, &pixels)) return nullptr;
    auto* image = new (std::nothrow) CWin32Image;
    if (!image) return nullptr;
    image->width = pixels.width;
    image->height = pixels.height;
    image->memory = std::move(pixels.pixels);
    image->bits = image->memory.data();
    return image;
  } catch (const std::bad_alloc&) {
    return nullptr;  // no memory for the pixels: the resource has no image
  }
}
