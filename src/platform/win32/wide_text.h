// UTF-8 texts of the project and the UTF-16 texts of the Windows "W" functions, and paths made
// fit for them: a path too long for the classic limit goes in its "\\?\" form.
#pragma once

#include <windows.h>

#include <string>

namespace platform {

// UTF-8 to UTF-16 over every byte of text (a zero byte included); a byte sequence that is no
// UTF-8 becomes U+FFFD.
std::wstring Wide(const std::string& text);
// UTF-16 to UTF-8 over n characters; an unpaired surrogate becomes U+FFFD.
std::string Utf8(const wchar_t* text, size_t n);
std::string Utf8(const std::wstring& text);

// The path for the W file functions. One shorter than MAX_PATH is only converted, so that it
// means what the same bytes meant to the A functions; a longer one is made absolute and
// given the "\\?\" (or "\\?\UNC\") prefix that lifts the limit. A path that already has a
// "\\?\" or "\\.\" prefix is kept as it is.
std::wstring WidePath(const std::string& path);

}  // namespace platform
