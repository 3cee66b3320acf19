// Bitmap objects and the process-wide registry of resource images, drawn (on Windows: read from
// the module) when pixels are first asked for. Every resource is made at most once per process:
// under the registry's lock, so that editors made on several threads wait for the one drawing
// instead of drawing again.
#include "gui/cbitmap.h"

#include <atomic>
#include <map>
#include <mutex>

#include "gui/cdrawcontext.h"
#include "gui/leak_check_cleanup.h"

namespace {

struct Resource {
  int32_t width = 0;
  int32_t height = 0;
#ifndef _WIN32
  BitmapDrawer drawer = nullptr;
#endif
  CImage* image = nullptr;  // made on first use, kept until exit
  bool blocked = false;
  bool failed = false;
};

struct Registry {
  std::mutex lock;
  std::map<int32_t, Resource> resources;
  ~Registry() {
    for (auto& [id, r] : resources) ImageRelease(r.image);
  }
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

std::atomic<int32_t> gLiveBitmaps{0};

CImage* MakeImage(int32_t id, Resource& r) {
#ifdef _WIN32
  CImage* image = ImageFromModuleResource(id);
  r.width = ImageWidth(image);
  r.height = ImageHeight(image);
  return image;
#else
  (void)id;
  gui_leak_check::ArmFontCleanup();
  return ImageFromDrawer(r.width, r.height, r.drawer);
#endif
}

// The registry's record of a resource that may still be had; null when unknown, blocked or
// failed before. The caller holds the registry's lock.
Resource* Usable(Registry& reg, int32_t id) {
  auto it = reg.resources.find(id);
#ifdef _WIN32
  // Every id may name a resource of the module: it enters the registry when first asked for.
  if (it == reg.resources.end()) it = reg.resources.emplace(id, Resource()).first;
#else
  if (it == reg.resources.end()) return nullptr;
#endif
  Resource& r = it->second;
  return (r.blocked || r.failed) ? nullptr : &r;
}

// The image of a resource with its size; null when unknown, blocked or not drawable.
CImage* Lookup(int32_t id, int32_t* width, int32_t* height) {
  Registry& reg = TheRegistry();
  std::lock_guard<std::mutex> guard(reg.lock);
  Resource* found = Usable(reg, id);
  if (!found) return nullptr;
  Resource& r = *found;
  if (!r.image) {
    r.image = MakeImage(id, r);
    if (!r.image) {
      r.failed = true;
      return nullptr;
    }
  }
  if (width) *width = r.width;
  if (height) *height = r.height;
  return r.image;
}

// The size of a resource that can be had, without drawing or reading its pixels; false when
// unknown, blocked or failed before.
bool Describe(int32_t id, int32_t* width, int32_t* height) {
  Registry& reg = TheRegistry();
  std::lock_guard<std::mutex> guard(reg.lock);
  Resource* found = Usable(reg, id);
  if (!found) return false;
  Resource& r = *found;
#ifdef _WIN32
  // The module's resource tells its size from its header.
  if (!r.image && r.width == 0 && !ModuleResourceSize(id, &r.width, &r.height)) {
    r.failed = true;
    return false;
  }
#endif
  *width = r.width;
  *height = r.height;
  return true;
}

}  // namespace

CBitmap::CBitmap(int32_t id) : resourceId(id) {
  ++gLiveBitmaps;
  int32_t w = 0, h = 0;
  available = Describe(id, &w, &h);
  if (available) {
    width = w;
    height = h;
  }
}

CBitmap::~CBitmap() {
  ImageRelease(surface.load(std::memory_order_acquire));
  --gLiveBitmaps;
}

CImage* CBitmap::image() const {
  CImage* held = surface.load(std::memory_order_acquire);
  if (held || !available) return held;
  CImage* shared = Lookup(resourceId, nullptr, nullptr);
  if (!shared) return nullptr;
  CImage* mine = ImageRetain(shared);
  CImage* expected = nullptr;
  if (surface.compare_exchange_strong(expected, mine, std::memory_order_acq_rel)) return mine;
  ImageRelease(mine);  // another thread stored the same image first
  return expected;
}

void CBitmap::forget() {
  if (references.fetch_sub(1, std::memory_order_acq_rel) <= 1) delete this;
}

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset) {
  if (!context) return;
  context->drawImage(image(), resourceId, width, height, rect, offset);
}

#ifndef _WIN32
bool CBitmap::registerResource(int32_t id, int32_t w, int32_t h, BitmapDrawer drawer) {
  if (w <= 0 || h <= 0 || !drawer) return false;
  Registry& reg = TheRegistry();
  std::lock_guard<std::mutex> guard(reg.lock);
  if (reg.resources.count(id)) return false;
  Resource& r = reg.resources[id];
  r.width = w;
  r.height = h;
  r.drawer = drawer;
  return true;
}
#endif

bool CBitmap::isRegistered(int32_t id) {
  Registry& reg = TheRegistry();
  std::lock_guard<std::mutex> guard(reg.lock);
  return reg.resources.count(id) != 0;
}

void CBitmap::setResourceBlocked(int32_t id, bool blocked) {
  Registry& reg = TheRegistry();
  std::lock_guard<std::mutex> guard(reg.lock);
  auto it = reg.resources.find(id);
#ifdef _WIN32
  if (it == reg.resources.end()) it = reg.resources.emplace(id, Resource()).first;
#endif
  if (it != reg.resources.end()) it->second.blocked = blocked;
}

CImage* CBitmap::resourceImage(int32_t id) {
  return Lookup(id, nullptr, nullptr);
}

int32_t CBitmap::liveCount() {
  return gLiveBitmaps.load();
}
