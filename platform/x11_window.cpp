// The X server's view of the game window. Depends on: SDL2 (SDL_GetWindowWMInfo), Xlib
// (XResourceManagerString, XGetWindowAttributes, XSync).
#include "platform/x11_window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdlib>  // strtol
#include <cstring>  // strncmp

namespace {
bool X11Handles(SDL_Window* window, Display** display, Window* handle) {
  if (window == nullptr) return false;
  SDL_SysWMinfo info;
  // SDL checks this version before it fills the struct and refuses the query on a mismatch, so it
  // must be set first.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  *display = info.info.x11.display;
  *handle = info.info.x11.window;
  return *display != nullptr;
}
}  // namespace

int X11DesktopDpi(SDL_Window* window) {
  Display* display;
  Window handle;
  if (!X11Handles(window, &display, &handle)) return 0;
  // The resource string as xrdb left it: lines of "name:\tvalue".
  const char* resources = XResourceManagerString(display);
  if (resources == nullptr) return 0;
  for (const char* line = resources; *line != '\0';) {
    if (std::strncmp(line, "Xft.dpi:", 8) == 0) {
      // strtol skips the tab and stops at the end of the line: "Xft.dpi:\t144" gives 144. Text
      // without digits gives 0, and zero, negatives and values from 10000 up are reported as
      // unset.
      long dpi = std::strtol(line + 8, nullptr, 10);
      return dpi > 0 && dpi < 10000 ? static_cast<int>(dpi) : 0;
    }
    const char* end = std::strchr(line, '\n');
    if (end == nullptr) break;
    line = end + 1;
  }
  return 0;
}

bool X11WindowSize(SDL_Window* window, int* width, int* height) {
  Display* display;
  Window handle;
  if (!X11Handles(window, &display, &handle)) return false;
  // Waits until the server has processed the requests sent so far, so the size read next is not
  // older than they are; False leaves queued events for SDL.
  XSync(display, False);
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, handle, &attributes) == 0) return false;
  *width = attributes.width;
  *height = attributes.height;
  return true;
}
