// Bitmap objects and the process-wide registry of resource drawers and their cached images.
#include "gui/cbitmap.h"

#include <cairo.h>

#include <atomic>
#include <map>
#include <mutex>

#include "gui/cdrawcontext.h"
#include "gui/leak_check_cleanup.h"

namespace {

struct Resource {
  int32_t width = 0;
  int32_t height = 0;
  BitmapDrawer drawer = nullptr;
  cairo_surface_t* image = nullptr;  // drawn on first use, kept until exit
  bool blocked = false;
  bool failed = false;
};

struct Registry {
  std::mutex lock;
  std::map<int32_t, Resource> resources;
  ~Registry() {
    for (auto& [id, r] : resources)
      if (r.image) cairo_surface_destroy(r.image);
  }
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

std::atomic<int32_t> gLiveBitmaps{0};

cairo_surface_t* DrawResource(Resource& r) {
  gui_leak_check::ArmFontCleanup();
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, r.width, r.height);
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    return nullptr;
  }
  cairo_t* cr = cairo_create(image);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  r.drawer(cr, r.width, r.height);
  bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_flush(image);
  if (!ok) {
    cairo_surface_destroy(image);
    return nullptr;
  }
  return image;
}

// The image of a resource with its size; null when unknown, blocked or not drawable.
cairo_surface_t* Lookup(int32_t id, int32_t* width, int32_t* height) {
  Registry& reg = TheRegistry();
  std::lock_guard<std::mutex> guard(reg.lock);
  auto it = reg.resources.find(id);
  if (it == reg.resources.end()) return nullptr;
  Resource& r = it->second;
  if (r.blocked || r.failed) return nullptr;
  if (!r.image) {
    r.image = DrawResource(r);
    if (!r.image) {
      r.failed = true;
      return nullptr;
    }
  }
  if (width) *width = r.width;
  if (height) *height = r.height;
  return r.image;
}

}  // namespace

CBitmap::CBitmap(int32_t id) : resourceId(id) {
  ++gLiveBitmaps;
  int32_t w = 0, h = 0;
  if (cairo_surface_t* image = Lookup(id, &w, &h)) {
    surface = cairo_surface_reference(image);
    width = w;
    height = h;
  }
}

CBitmap::~CBitmap() {
  if (surface) cairo_surface_destroy(surface);
  --gLiveBitmaps;
}

void CBitmap::forget() {
  if (references.fetch_sub(1, std::memory_order_acq_rel) <= 1) delete this;
}

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset) {
  if (!context) return;
  context->drawImage(surface, resourceId, width, height, rect, offset);
}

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

bool CBitmap::isRegistered(int32_t id) {
  Registry& reg = TheRegistry();
  std::lock_guard<std::mutex> guard(reg.lock);
  return reg.resources.count(id) != 0;
}

void CBitmap::setResourceBlocked(int32_t id, bool blocked) {
  Registry& reg = TheRegistry();
  std::lock_guard<std::mutex> guard(reg.lock);
  auto it = reg.resources.find(id);
  if (it != reg.resources.end()) it->second.blocked = blocked;
}

cairo_surface_t* CBitmap::resourceImage(int32_t id) {
  return Lookup(id, nullptr, nullptr);
}

int32_t CBitmap::liveCount() {
  return gLiveBitmaps.load();
}
