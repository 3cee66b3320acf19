// The Windows image: rows of 32-bit pixels from the top, stride = width * 4. A frame's image is a
// DIB section selected into a memory device context, so that GDI can draw text into it and
// copy it to a window; a bitmap read from the module's resources is plain memory and takes no
// GDI object.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "gui/cimage.h"

struct CWin32Image {
  int32_t width = 0;
  int32_t height = 0;
  uint32_t* bits = nullptr;  // the DIB section's pixels or memory's
  std::vector<uint32_t> memory;
  HDC dc = nullptr;  // null for images without a DIB section
  HBITMAP dib = nullptr;
  HGDIOBJ previousBitmap = nullptr;
  std::atomic<int32_t> references{1};

  uint32_t* row(int32_t y) const { return bits + static_cast<size_t>(y) * width; }
};

// The header of a 32-bit DIB of the given size whose rows run from the top, as CImage's do.
BITMAPINFO TopDownDibInfo(int32_t width, int32_t height);

// The instance handle of the module that holds this code: the one DllMain stored for the
// plug-in's DLL, else the program's that the toolkit is linked into.
HINSTANCE ToolkitModule();
