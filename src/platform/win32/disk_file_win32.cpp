// Raw file operations on Win32 files. The opens use the share modes of the disk file: a file
// opened for reading may be read by others but not written; one opened for writing, or for
// reading and writing, is exclusive. The handle travels as a C runtime descriptor. Paths are
// UTF-8, given to the W functions (in their long form beyond MAX_PATH).
#include "platform/disk_file.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "platform/win32/wide_text.h"

// windows.h names DeleteFileA under this name too.
#undef DeleteFile

namespace platform {
namespace {

HANDLE HandleOf(int fd) {
  return fd < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// Read and write calls take at most this much at once (their counts are 32-bit).
constexpr size_t kChunk = 1u << 30;

}  // namespace

int OpenLocked(const std::string& path, OpenMode mode) {
  DWORD access = GENERIC_READ, share = FILE_SHARE_READ, creation = OPEN_EXISTING;
  int flags = _O_BINARY | _O_RDONLY;
  switch (mode) {
    case OpenMode::Read:
      break;
    case OpenMode::Write:
      access = GENERIC_WRITE;
      share = 0;
      creation = CREATE_ALWAYS;
      flags = _O_BINARY | _O_WRONLY;
      break;
    case OpenMode::ReadWrite:
      access = GENERIC_READ | GENERIC_WRITE;
      share = 0;
      creation = OPEN_ALWAYS;
      flags = _O_BINARY | _O_RDWR;
      break;
  }
  HANDLE h = CreateFileW(WidePath(path).c_str(), access, share, nullptr, creation,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return -1;
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), flags);
  if (fd < 0) CloseHandle(h);
  return fd;
}

long ReadFully(int fd, void* p, size_t n) {
  HANDLE h = HandleOf(fd);
  size_t done = 0;
  while (done < n) {
    DWORD want = static_cast<DWORD>(n - done < kChunk ? n - done : kChunk);
    DWORD got = 0;
    if (!ReadFile(h, static_cast<char*>(p) + done, want, &got, nullptr)) return -1;
    if (got == 0) break;
    done += got;
  }
  return static_cast<long>(done);
}

bool WriteFully(int fd, const void* p, size_t n) {
  HANDLE h = HandleOf(fd);
  size_t done = 0;
  while (done < n) {
    DWORD want = static_cast<DWORD>(n - done < kChunk ? n - done : kChunk);
    DWORD put = 0;
    if (!WriteFile(h, static_cast<const char*>(p) + done, want, &put, nullptr) || put == 0)
      return false;
    done += put;
  }
  return true;
}

int64_t Tell(int fd) {
  LARGE_INTEGER zero{}, at{};
  if (!SetFilePointerEx(HandleOf(fd), zero, &at, FILE_CURRENT)) return -1;
  return at.QuadPart;
}

bool SeekTo(int fd, int64_t offset) {
  LARGE_INTEGER to{};
  to.QuadPart = offset;
  return offset >= 0 && SetFilePointerEx(HandleOf(fd), to, nullptr, FILE_BEGIN);
}

bool CloseFile(int fd) {
  return _close(fd) == 0;  // closes the Win32 handle as well
}

std::FILE* OpenBytesForReading(const std::string& path) {
  return _wfopen(WidePath(path).c_str(), L"rb");
}

bool PathExists(const std::string& path) {
  // The search takes wildcards; a name holding one is no exact name.
  if (path.empty() || path.find_first_of("*?") != std::string::npos) return false;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(WidePath(path).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

bool IsRegularFile(const std::string& path) {
  DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
  return !path.empty() && attributes != INVALID_FILE_ATTRIBUTES &&
         !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DeleteFile(const std::string& path) {
  return DeleteFileW(WidePath(path).c_str()) != 0;
}

bool RenameNoReplace(const std::string& from, const std::string& to) {
  return MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(), 0) !=
         0;  // fails when the target exists
}

bool MoveOver(const std::string& from, const std::string& to) {
  return MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

}  // namespace platform
