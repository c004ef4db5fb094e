// Starts a program and watches its first window as a player sees it on the X display: when the
// window is mapped, and when the pixel at its centre first shows the program's picture (neither
// what lay under the window nor black). Prints "mapped_ms picture_ms black_ms": milliseconds from
// the exec to each, and how long the centre was black in between (0: no black frame). The
// program is then stopped (SIGTERM) unless --keep is given, and the probe exits at once.
//
//   window_probe [--timeout MS] [--keep] -- PROGRAM [ARGUMENTS...]
//
// The window is the first viewable one with the program's _NET_WM_PID. The probe paints the root window magenta
// first, and reads the display's centre then as "nothing there yet".
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
double NowMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

bool HasPid(Display* display, Window window, Atom pidAtom, long pid) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) != Success) {
    return false;
  }
  bool match = data != nullptr && count == 1 && format == 32 &&
               static_cast<long>(*reinterpret_cast<unsigned long*>(data)) == pid;
  if (data != nullptr) XFree(data);
  // NOTE: toolkits give their hidden leader window the property too.
  XWindowAttributes attributes;
  return match && XGetWindowAttributes(display, window, &attributes) &&
         attributes.map_state == IsViewable;
}

// The program's window: the root's descendants down to a few levels (a window manager puts each
// client into a frame of its own, some toolkits add a level more).
Window FindWindow(Display* display, Window parent, Atom pidAtom, long pid, int depth) {
  Window root, up;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    if (HasPid(display, children[i], pidAtom, pid)) found = children[i];
  }
  for (unsigned int i = 0; i < count && found == 0 && depth > 1; ++i) {
    found = FindWindow(display, children[i], pidAtom, pid, depth - 1);
  }
  if (children != nullptr) XFree(children);
  return found;
}

unsigned long RootPixel(Display* display, Window root, int x, int y) {
  XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return ~0ul;
  unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFFul;
  XDestroyImage(image);
  return pixel;
}
}  // namespace

int main(int argc, char** argv) {
  double timeoutMs = 10000;
  bool keep = false;
  int first = 1;
  while (first < argc && std::strcmp(argv[first], "--") != 0) {
    if (std::strcmp(argv[first], "--timeout") == 0 && first + 1 < argc) {
      timeoutMs = std::atof(argv[first + 1]);
      first += 2;
    } else if (std::strcmp(argv[first], "--keep") == 0) {
      keep = true;
      first += 1;
    } else {
      std::fprintf(stderr, "window_probe: unknown option %s\n", argv[first]);
      return 2;
    }
  }
  if (first + 1 >= argc) {
    std::fprintf(stderr, "usage: window_probe [--timeout MS] [--keep] -- PROGRAM [ARGS...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "window_probe: no X display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);
  Window root = DefaultRootWindow(display);
  Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
  // The root gets a colour no picture starts with; what the screen shows where nothing is yet.
  XSetWindowBackground(display, root, 0xFF00FFul);
  XClearWindow(display, root);
  XSync(display, False);
  const unsigned long under = RootPixel(display, root, DisplayWidth(display, DefaultScreen(display)) / 2,
                                        DisplayHeight(display, DefaultScreen(display)) / 2);
  const double start = NowMs();
  pid_t child = fork();
  if (child == 0) {
    // What the program prints would mix with the figures.
    if (FILE* quiet = std::freopen("/dev/null", "w", stdout)) (void)quiet;
    execvp(argv[first + 1], argv + first + 1);
    _exit(127);
  }
  if (child < 0) return 2;
  double mappedMs = -1, pictureMs = -1, blackMs = 0, blackSince = -1;
  Window window = 0;
  int cx = 0, cy = 0;
  while (NowMs() - start < timeoutMs) {
    int status;
    if (waitpid(child, &status, WNOHANG) == child) {
      std::fprintf(stderr, "window_probe: the program ended before its picture showed\n");
      return 1;
    }
    window = FindWindow(display, root, pidAtom, child, 3);
    if (window != 0) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable) {
        Window unused;
        XTranslateCoordinates(display, window, root, attributes.width / 2, attributes.height / 2,
                              &cx, &cy, &unused);
        const double now = NowMs() - start;
        if (mappedMs < 0) mappedMs = now;
        unsigned long pixel = RootPixel(display, root, cx, cy);
        if (pixel == 0) {
          if (blackSince < 0) blackSince = now;
        } else {
          if (blackSince >= 0) blackMs += now - blackSince;
          blackSince = -1;
          if (pixel != under && pixel != ~0ul) {
            pictureMs = now;
            break;
          }
        }
      }
    }
    usleep(500);
  }
  if (pictureMs < 0 && blackSince >= 0) blackMs += NowMs() - start - blackSince;
  std::printf("%.1f %.1f %.1f\n", mappedMs, pictureMs, blackMs);
  std::fflush(stdout);
  if (!keep) {
    kill(child, SIGTERM);
    int status;
    waitpid(child, &status, 0);
  }
  XCloseDisplay(display);
  return pictureMs < 0 ? 1 : 0;
}
