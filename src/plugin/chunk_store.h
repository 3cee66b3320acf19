// The blocks that getChunk hands to the host, one per calling thread: hosts fetch the state on
// several threads at once (autosave, the session's save, a scanner), and each block must stay
// valid until that thread's next call. Off the audio thread only: it locks and allocates.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

class Z8ChunkStore {
 public:
  // Keeps a copy of the bytes as the calling thread's block, in place of its previous one, and
  // answers the copy's address (null without memory). Beyond kMaxThreads threads, the block of
  // the thread that called least recently is reused.
  void* Keep(const void* bytes, uint32_t size);

  static constexpr size_t kMaxThreads = 16;

 private:
  struct Entry {
    uintptr_t thread = 0;
    uint64_t lastUse = 0;
    std::vector<uint8_t> block;
  };
  std::mutex lock;
  std::vector<Entry> entries;
  uint64_t uses = 0;
};
