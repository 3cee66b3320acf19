// Raw file operations: locked opens (flock, so that opens conflict also within one process),
// full reads and writes, positions, and path operations.
#include "platform/disk_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

int OpenLocked(const std::string& path, OpenMode mode) {
  int flags = O_CLOEXEC;
  int lock = LOCK_EX;
  switch (mode) {
    case OpenMode::Read:
      flags |= O_RDONLY;
      lock = LOCK_SH;
      break;
    case OpenMode::Write:
      flags |= O_WRONLY | O_CREAT;  // emptied only once the lock is held
      break;
    case OpenMode::ReadWrite:
      flags |= O_RDWR | O_CREAT;
      break;
  }
  // Without blocking: a FIFO would otherwise wait here for its other end. What is not a
  // regular file is refused before anything reads or writes it.
  flags |= O_NONBLOCK | O_NOCTTY;
  int fd;
  do {
    fd = open(path.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat st;
  int status = fcntl(fd, F_GETFL);
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || status < 0 ||
      fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0 || flock(fd, lock | LOCK_NB) != 0 ||
      (mode == OpenMode::Write && ftruncate(fd, 0) != 0)) {
    close(fd);
    return -1;
  }
  return fd;
}

long ReadFully(int fd, void* p, size_t n) {
  size_t done = 0;
  while (done < n) {
    ssize_t got = read(fd, static_cast<char*>(p) + done, n - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<long>(done);
}

bool WriteFully(int fd, const void* p, size_t n) {
  size_t done = 0;
  while (done < n) {
    ssize_t put = write(fd, static_cast<const char*>(p) + done, n - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (put == 0) return false;
    done += static_cast<size_t>(put);
  }
  return true;
}

int64_t Tell(int fd) {
  return lseek(fd, 0, SEEK_CUR);
}

bool SeekTo(int fd, int64_t offset) {
  return lseek(fd, offset, SEEK_SET) == offset;
}

bool CloseFile(int fd) {
  // The descriptor is released even when close reports an error; never retry it.
  return close(fd) == 0 || errno == EINTR;
}

std::FILE* OpenBytesForReading(const std::string& path) {
  return std::fopen(path.c_str(), "rb");
}

bool PathExists(const std::string& path) {
  struct stat st;
  return !path.empty() && lstat(path.c_str(), &st) == 0;
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DeleteFile(const std::string& path) {
  return unlink(path.c_str()) == 0;
}

bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: a hard link fails on an existing target, too.
  if (link(from.c_str(), to.c_str()) != 0) return false;
  unlink(from.c_str());
  return true;
}

bool MoveOver(const std::string& from, const std::string& to) {
  return rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace platform
