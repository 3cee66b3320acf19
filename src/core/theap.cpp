// The private heap: its blocks are tracked so that their total stays within the maximum, and
// the heap frees every block that is left when it is destroyed. Allocations are serialised.
#include <cstdlib>
#include <mutex>
#include <new>
#include <unordered_map>

#include "core/iheap.h"

namespace {

class THeap : public TBase, public virtual IHeap {
 public:
  explicit THeap(uint32_t maximum) : maximum(maximum), used(0) {}

  ~THeap() override {
    CleanupQuietly([this] {
      for (auto& [block, size] : blocks) std::free(block);
      blocks.clear();
    });
  }

  void* Alloc(uint32_t size) override {
    std::lock_guard<std::mutex> hold(lock);
    if (maximum != 0 && static_cast<uint64_t>(used) + size > maximum) return nullptr;
    void* block = std::malloc(size ? size : 1);
    if (!block) return nullptr;
    try {
      blocks.emplace(block, size);
    } catch (...) {
      std::free(block);
      return nullptr;
    }
    used += size;
    return block;
  }

  void Free(void* block) override {
    std::lock_guard<std::mutex> hold(lock);
    auto it = blocks.find(block);
    if (it == blocks.end()) return;  // not a block of this heap
    used -= it->second;
    std::free(block);
    blocks.erase(it);
  }

 private:
  std::mutex lock;
  uint32_t maximum;
  uint64_t used;
  std::unordered_map<void*, uint32_t> blocks;
};

}  // namespace

IHeap* NewHeap(uint32_t maximum) {
  return new (std::nothrow) THeap(maximum);
}

IHeap* NewDefaultHeap() {
  return CoreNew<THeap>(1000000u);
}
