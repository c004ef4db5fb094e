// The seat probe of the Wayland compositor. Depends on: libwayland-client (display, registry).
#include "platform/wayland_seat.h"

#include <wayland-client.h>

#include <cstring>  // strcmp

namespace {
// The data pointer is the bool in WaylandCompositorHasSeat, set when an announced interface is a
// seat.
void OnGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
  if (std::strcmp(interface, "wl_seat") == 0) *static_cast<bool*>(data) = true;
}
// Does nothing, but libwayland needs a handler for each event it delivers.
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kListener = {OnGlobal, OnGlobalRemove};
}  // namespace

bool WaylandCompositorHasSeat() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return false;
  bool seat = false;
  wl_registry* registry = wl_display_get_registry(display);
  if (registry != nullptr) {
    wl_registry_add_listener(registry, &kListener, &seat);
    // Blocks until the compositor has answered, so the announcements have reached OnGlobal before
    // seat is read.
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
  }
  wl_display_disconnect(display);
  return seat;
}
