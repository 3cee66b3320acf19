// The host's top-level window for an editor.
#include "loader/win32/host_window.h"

#include "gui/win32/cimage_win32.h"

namespace {

const char kHostWindowClass[] = "Z8HostWindow";
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

bool RegisterHostClass() {
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  if (GetClassInfoExA(GetModuleHandleA(nullptr), kHostWindowClass, &wc)) return true;
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = kHostWindowClass;
  return RegisterClassExA(&wc) != 0;
}

SIZE OuterSize(int32_t width, int32_t height) {
  RECT r = {0, 0, width, height};
  AdjustWindowRectEx(&r, kStyle, FALSE, 0);
  return {r.right - r.left, r.bottom - r.top};
}

}  // namespace

HostWindow::HostWindow(const char* title, int32_t width, int32_t height) {
  if (!RegisterHostClass()) return;
  const SIZE outer = OuterSize(width, height);
  window = CreateWindowExA(0, kHostWindowClass, title, kStyle | WS_VISIBLE, 0, 0, outer.cx,
                           outer.cy, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (window) UpdateWindow(window);
}

HostWindow::~HostWindow() {
  if (window) DestroyWindow(window);
  PumpMessages();
}

void HostWindow::Resize(int32_t width, int32_t height) {
  if (!window) return;
  const SIZE outer = OuterSize(width, height);
  SetWindowPos(window, nullptr, 0, 0, outer.cx, outer.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void HostWindow::PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

bool HostWindow::Capture(BmpPixels* out) const {
  *out = BmpPixels();
  RECT client = {};
  if (!window || !GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0)
    return false;
  const int32_t w = client.right, h = client.bottom;
  HDC screen = GetDC(window);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  const bool copied = BitBlt(memory, 0, 0, w, h, screen, 0, 0, SRCCOPY);
  SelectObject(memory, previous);
  BITMAPINFO info = TopDownDibInfo(w, h);
  BmpPixels image;
  image.width = w;
  image.height = h;
  image.pixels.resize(static_cast<size_t>(w) * h);
  const bool read =
      copied && GetDIBits(memory, bitmap, 0, h, image.pixels.data(), &info, DIB_RGB_COLORS) == h;
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(window, screen);
  if (!read) return false;
  for (uint32_t& p : image.pixels) p &= 0xFFFFFF;
  *out = std::move(image);
  return true;
}
