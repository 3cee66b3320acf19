// Conversions between the project's UTF-8 and the UTF-16 of the Windows "W" functions, and the
// long form of paths beyond MAX_PATH characters.
#include "platform/win32/wide_text.h"

namespace platform {

std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

std::string Utf8(const wchar_t* text, size_t n) {
  if (n == 0) return {};
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(n), nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string narrow(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(n), narrow.data(), bytes, nullptr,
                      nullptr);
  return narrow;
}

std::string Utf8(const std::wstring& text) {
  return Utf8(text.data(), text.size());
}

std::wstring WidePath(const std::string& path) {
  std::wstring wide = Wide(path);
  if (wide.compare(0, 4, L"\\\\?\\") == 0 || wide.compare(0, 4, L"\\\\.\\") == 0) {
    // The system reads no "/" in these; a name never holds one, so it is a separator.
    for (size_t i = 4; i < wide.size(); ++i)
      if (wide[i] == L'/') wide[i] = L'\\';
    return wide;
  }
  if (wide.size() < MAX_PATH) return wide;
  // The prefix turns off the system's own tidying ("/" as separator, "." and ".."), so the
  // path is made absolute and tidied first; GetFullPathNameW takes paths of any length.
  const DWORD need = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (need == 0) return wide;
  std::wstring full(need, L'\0');
  const DWORD n = GetFullPathNameW(wide.c_str(), need, full.data(), nullptr);
  if (n == 0 || n >= need) return wide;
  full.resize(n);
  if (full.compare(0, 2, L"\\\\") == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

}  // namespace platform
