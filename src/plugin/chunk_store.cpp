// One chunk block per thread, found by the thread's identity under a lock.
#include "plugin/chunk_store.h"

#include <cstring>
#include <new>

#include "platform/thread_id.h"

void* Z8ChunkStore::Keep(const void* bytes, uint32_t size) {
  if (!bytes || size == 0) return nullptr;
  const uintptr_t self = platform::CurrentThreadId();
  std::lock_guard<std::mutex> hold(lock);
  try {
    // Room for every entry at once: a new entry never moves the others' blocks.
    if (entries.capacity() < kMaxThreads) entries.reserve(kMaxThreads);
    Entry* entry = nullptr;
    for (Entry& e : entries) {
      if (e.thread == self) entry = &e;
    }
    if (!entry && entries.size() < kMaxThreads) entry = &entries.emplace_back();
    if (!entry) {
      entry = &entries.front();
      for (Entry& e : entries) {
        if (e.lastUse < entry->lastUse) entry = &e;
      }
    }
    entry->thread = self;
    entry->lastUse = ++uses;
    entry->block.assign(static_cast<const uint8_t*>(bytes),
                        static_cast<const uint8_t*>(bytes) + size);
    return entry->block.data();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
