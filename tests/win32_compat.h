// The few POSIX calls the tests use, for the Windows builds of the tests (included first into
// every test source there).
#pragma once

#ifdef _WIN32
#include <direct.h>
#include <process.h>
#include <stdlib.h>

#include <cstring>
#include <ctime>

inline int setenv(const char* name, const char* value, int overwrite) {
  if (!overwrite && getenv(name)) return 0;
  return _putenv_s(name, value);
}

inline int unsetenv(const char* name) {
  return _putenv_s(name, "");
}

// Replaces the trailing "XXXXXX" with a unique suffix and makes the folder.
inline char* mkdtemp(char* pattern) {
  size_t n = std::strlen(pattern);
  if (n < 6 || std::strcmp(pattern + n - 6, "XXXXXX") != 0) return nullptr;
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned unique =
        (_getpid() * 7919u + static_cast<unsigned>(std::time(nullptr)) + ++counter * 104729u) %
        1000000u;
    for (int i = 5; i >= 0; --i) {
      pattern[n - 6 + i] = static_cast<char>('0' + unique % 10);
      unique /= 10;
    }
    if (_mkdir(pattern) == 0) return pattern;
  }
  return nullptr;
}
#endif
