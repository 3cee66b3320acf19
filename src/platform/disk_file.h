// Raw file operations on paths and descriptors, for the core's disk files and file names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

enum class OpenMode {
  Read,       // existing file, shared lock: other readers may open it, writers may not
  Write,      // created or kept, exclusive lock, then emptied
  ReadWrite,  // created or kept with its contents, exclusive lock
};

// A descriptor (>= 0) or -1. Only regular files are opened: folders, FIFOs and devices are
// refused at once, without waiting. The lock is taken without waiting, so a
// conflicting open fails at once, also within one process.
int OpenLocked(const std::string& path, OpenMode mode);

// Reads until n bytes or the end of the file; retries interrupted and partial reads. Returns the
// count delivered, or -1 on an error.
long ReadFully(int fd, void* p, size_t n);
// Writes all n bytes, looping over short and interrupted writes; false on an error.
bool WriteFully(int fd, const void* p, size_t n);
// The current offset, or -1.
int64_t Tell(int fd);
// Moves to the offset from the start; false on an error.
bool SeekTo(int fd, int64_t offset);
// Closes the descriptor (it is gone either way); false when the system reported an error.
bool CloseFile(int fd);

// A C stream reading the file's bytes as they are (no newline translation), or null.
std::FILE* OpenBytesForReading(const std::string& path);

// True when an entry of exactly this path exists (a folder or a dangling link included).
bool PathExists(const std::string& path);
bool IsRegularFile(const std::string& path);  // follows links
bool DeleteFile(const std::string& path);
// Moves the file without ever replacing an existing target; false when it didn't move.
bool RenameNoReplace(const std::string& from, const std::string& to);
// Moves the file over the target, replacing an existing file (never a folder); false when it
// didn't move.
bool MoveOver(const std::string& from, const std::string& to);

}  // namespace platform
