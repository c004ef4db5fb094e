// The main window on SDL2, the display-mode switch and the window procedure.
// Depends on: SDL2 (window, events, display bounds, game controllers),
// platform/ico.h, platform/input.h,
// platform/message.h, platform/program_names.h (the title), platform/x11_window.h (the X server's own view of the window),
// platform/wayland_seat.h (whether SDL's Wayland driver can be used). Restarting the renderer and
// repainting after a mode change or a move are left to the callbacks the layers above install.
#include "platform/window.h"

#include <SDL2/SDL.h>
#include <algorithm>  // min, find
#include <vector>
#include <cmath>      // floor
#include <cstdlib>    // getenv
#include <cstring>    // strcmp
#include <string>

#include "platform/ico.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/message.h"
#include "platform/program_names.h"
#include "platform/wayland_seat.h"
#include "platform/x11_window.h"
#include "platform/signals.h"


namespace {
struct WindowState {
  bool headless = false;
  bool windowed = true;
  bool minimised = false;   // headless: set by the size messages the harness posts
  bool hidden = false;      // the window manager hid the window (SDL's hidden event)
  bool videoStarted = false;
  bool scripted = false;
  bool uncovered = false;
  SDL_Window* window = nullptr;
  SDL_Surface* icon = nullptr;
  int scale = 1;            // desktop pixels per picture pixel of the window
  int frameLeft = 0;        // the window manager's frame at the window's left and top, as last
  int frameTop = 0;         // seen windowed
  FrameClockReset frameClockReset = nullptr;
  WindowRendererStart rendererStart = nullptr;
  WindowListener modeChanged = nullptr;
  WindowListener rectChanged = nullptr;
  std::string error;        // why WindowCreate failed
  bool pointerWanted = true;  // the frame's wish: false while the game draws its own pointer
  bool pointerShown = true;   // what the window shows
  // Gamepads through SDL's game controller API, opened as they are found (at start-up for those
  // plugged in already).
  bool padsStarted = false;
  std::vector<SDL_GameController*> pads;
  int stickX = 0;  // the left stick as a d-pad: -1, 0, 1
  int stickY = 0;
};
WindowState g_window;

// NOTE: the stick counts as pressed beyond about half way and as let go below a quarter, so a
// stick resting near the threshold does not chatter.
const int kStickPress = 16000;
const int kStickRelease = 8000;

void RectChanged() {
  if (g_window.rectChanged != nullptr) g_window.rectChanged();
}

// The system pointer follows the frame's wish while the application runs frames.
void ApplySystemPointer() {
  const bool shown = g_window.pointerWanted || !InputGet().active || g_window.minimised;
  if (shown == g_window.pointerShown) return;
  g_window.pointerShown = shown;
  if (g_window.videoStarted) SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

// Virtual-key codes of the keys the game can see, from SDL's key symbols.
uint8_t VirtualKeyFromSdl(SDL_Scancode scan, SDL_Keycode sym) {
  // NOTE: keypad digits by scan code, so they read as keypad keys whatever Num Lock says.
  if (scan >= SDL_SCANCODE_KP_1 && scan <= SDL_SCANCODE_KP_9) {
    return static_cast<uint8_t>(VK_CODE_NUMPAD0 + 1 + (scan - SDL_SCANCODE_KP_1));
  }
  if (scan == SDL_SCANCODE_KP_0) return VK_CODE_NUMPAD0;
  if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<uint8_t>('A' + (sym - SDLK_a));
  if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<uint8_t>('0' + (sym - SDLK_0));
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<uint8_t>(0x70 + (sym - SDLK_F1));
  switch (sym) {
    case SDLK_ESCAPE: return VK_CODE_ESCAPE;
    case SDLK_LEFT: return VK_CODE_LEFT;
    case SDLK_UP: return VK_CODE_UP;
    case SDLK_RIGHT: return VK_CODE_RIGHT;
    case SDLK_DOWN: return VK_CODE_DOWN;
    case SDLK_BACKSPACE: return 0x08;
    case SDLK_TAB: return 0x09;
    case SDLK_RETURN: case SDLK_KP_ENTER: return 0x0D;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return 0x10;
    case SDLK_LCTRL: case SDLK_RCTRL: return 0x11;
    case SDLK_LALT: case SDLK_RALT: return 0x12;
    case SDLK_PAUSE: return 0x13;
    case SDLK_SPACE: return 0x20;
    case SDLK_PAGEUP: return 0x21;
    case SDLK_PAGEDOWN: return 0x22;
    case SDLK_END: return 0x23;
    case SDLK_HOME: return 0x24;
    case SDLK_INSERT: return 0x2D;
    case SDLK_DELETE: return 0x2E;
    case SDLK_KP_MULTIPLY: return 0x6A;
    case SDLK_KP_PLUS: return 0x6B;
    case SDLK_KP_MINUS: return 0x6D;
    case SDLK_KP_PERIOD: return 0x6E;
    case SDLK_KP_DIVIDE: return 0x6F;
    default: return 0;
  }
}

void Post(MessageType type, int32_t x = 0, int32_t y = 0, uint32_t value = 0) {
  PlatformMessage message = {type, x, y, value};
  MessagePost(message);
}

int PadButtonFromSdl(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return PAD_A;
    case SDL_CONTROLLER_BUTTON_B: return PAD_B;
    case SDL_CONTROLLER_BUTTON_X: return PAD_X;
    case SDL_CONTROLLER_BUTTON_Y: return PAD_Y;
    case SDL_CONTROLLER_BUTTON_START: return PAD_START;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PAD_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PAD_DOWN;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PAD_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PAD_RIGHT;
    default: return -1;
  }
}

void PostPad(int button, bool down) {
  if (button >= 0) Post(down ? MSG_PAD_DOWN : MSG_PAD_UP, 0, 0, static_cast<uint32_t>(button));
}

// One stick axis as the two d-pad directions it stands for.
void StickAxis(int value, int* state, int negative, int positive) {
  int next = *state;
  if (value <= -kStickPress) next = -1;
  else if (value >= kStickPress) next = 1;
  else if (value > -kStickRelease && value < kStickRelease) next = 0;
  if (next == *state) return;
  if (*state != 0) PostPad(*state < 0 ? negative : positive, false);
  if (next != 0) PostPad(next < 0 ? negative : positive, true);
  *state = next;
}

void PadAdded(int deviceIndex) {
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (pad == nullptr) return;
  if (std::find(g_window.pads.begin(), g_window.pads.end(), pad) == g_window.pads.end()) {
    g_window.pads.push_back(pad);
    DebugLog("gamepad: %s", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?");
  } else {
    SDL_GameControllerClose(pad);  // opened already: the extra reference goes
  }
}

void PadRemoved(SDL_JoystickID instance) {
  SDL_GameController* pad = SDL_GameControllerFromInstanceID(instance);
  auto at = std::find(g_window.pads.begin(), g_window.pads.end(), pad);
  if (pad == nullptr || at == g_window.pads.end()) return;
  g_window.pads.erase(at);
  SDL_GameControllerClose(pad);
  // Nothing stays held by a pad that has gone.
  for (int button = 0; button < PAD_BUTTON_COUNT; ++button) PostPad(button, false);
  g_window.stickX = g_window.stickY = 0;
}

void TranslateWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: Post(MSG_ACTIVATE_APP, 0, 0, 1); break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Losing the focus loses the mouse capture with it.
      Post(MSG_CAPTURE_CHANGED);
      Post(MSG_ACTIVATE_APP, 0, 0, 0);
      break;
    case SDL_WINDOWEVENT_MINIMIZED: Post(MSG_SIZE, 0, 0, SIZE_MINIMIZED); break;
    case SDL_WINDOWEVENT_RESTORED: Post(MSG_SIZE, 0, 0, SIZE_RESTORED); break;
    // NOTE: window managers minimise in more than one way: some mark the window minimised, some
    // only unmap it (SDL then reports it hidden). Hidden counts as minimised, so the loop blocks
    // whichever way, and shown again as restored.
    case SDL_WINDOWEVENT_HIDDEN:
      g_window.hidden = true;
      Post(MSG_SIZE, 0, 0, SIZE_MINIMIZED);
      break;
    case SDL_WINDOWEVENT_SHOWN:
      if (g_window.hidden) Post(MSG_SIZE, 0, 0, SIZE_RESTORED);
      g_window.hidden = false;
      break;
    case SDL_WINDOWEVENT_MAXIMIZED:
      // The window has a fixed size: a maximise request means full screen.
      if (g_window.windowed) {
        // NOTE: the window manager's maximised state is undone first, so that leaving full
        // screen later comes back to the 800 x 600 window and not to a maximised one (SDL only
        // restores a window while it knows it maximised, which is now).
        if (g_window.window != nullptr) SDL_RestoreWindow(g_window.window);
        Post(MSG_SYSCOMMAND, 0, 0, SYSCOMMAND_MAXIMIZE);
      } else {
        Post(MSG_SIZE, 0, 0, SIZE_MAXIMIZED);
      }
      break;
    case SDL_WINDOWEVENT_MOVED:
      // NOTE: SDL reports a move only once it is over: the modal loop, if any, has ended.
      Post(MSG_MOVE);
      Post(MSG_EXIT_SIZE_MOVE);
      break;
    case SDL_WINDOWEVENT_CLOSE: Post(MSG_CLOSE); break;
    default: break;
  }
}

bool IsInputEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION: return true;
    case SDL_WINDOWEVENT: return event.window.event != SDL_WINDOWEVENT_CLOSE;
    default: return false;
  }
}

void TranslateEvent(const SDL_Event& event) {
  if (event.type == SDL_WINDOWEVENT) {
    switch (event.window.event) {
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED: g_window.uncovered = true; break;
      default: break;
    }
  }
  if (g_window.scripted && IsInputEvent(event)) return;
  switch (event.type) {
    case SDL_MOUSEMOTION: {
      int x, y;
      WindowMapToPicture(event.motion.x, event.motion.y, &x, &y);
      Post(MSG_MOUSE_MOVE, x, y);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.button != SDL_BUTTON_LEFT) break;
      int x, y;
      WindowMapToPicture(event.button.x, event.button.y, &x, &y);
      Post(MSG_MOUSE_MOVE, x, y);
      if (event.type == SDL_MOUSEBUTTONUP) {
        Post(MSG_LBUTTON_UP, x, y);
      } else {
        // Every second press of a run of clicks is the double click's second press.
        Post(event.button.clicks % 2 == 0 ? MSG_LBUTTON_DBLCLK : MSG_LBUTTON_DOWN, x, y);
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      uint8_t key = VirtualKeyFromSdl(event.key.keysym.scancode, event.key.keysym.sym);
      if (key == 0) break;
      Post(event.type == SDL_KEYDOWN ? MSG_KEY_DOWN : MSG_KEY_UP, 0, 0, key);
      break;
    }
    case SDL_WINDOWEVENT: TranslateWindowEvent(event.window); break;
    case SDL_QUIT: Post(MSG_CLOSE); break;
    case SDL_CONTROLLERDEVICEADDED: PadAdded(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: PadRemoved(event.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      PostPad(PadButtonFromSdl(event.cbutton.button), event.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        StickAxis(event.caxis.value, &g_window.stickX, PAD_LEFT, PAD_RIGHT);
      } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        StickAxis(event.caxis.value, &g_window.stickY, PAD_UP, PAD_DOWN);
      }
      break;
    default: break;
  }
}

// Keeps the size of the frame the window manager puts around the window, while it has one: in
// full screen and just after it the frame reads as none.
void NoteFrame() {
  int top = 0, left = 0;
  if (SDL_GetWindowBordersSize(g_window.window, &top, &left, nullptr, nullptr) != 0) return;
  if (top == 0 && left == 0) return;
  g_window.frameTop = top;
  g_window.frameLeft = left;
}

// Centres the window on its display. NOTE: a window that is there already is left alone: SDL's
// X11 back end waits about a tenth of a second for the window manager to confirm every move, and
// a move to where the window is brings no answer, so each such move would hold back the picture.
// A window manager puts the frame's corner where the window was asked to go, so the window
// counts as there when either its own corner or its frame's is.
void CentreWindow() {
  if (g_window.window == nullptr) return;
  SDL_Rect display;
  int index = SDL_GetWindowDisplayIndex(g_window.window);
  if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &display) != 0) return;
  int width, height, x, y;
  SDL_GetWindowSize(g_window.window, &width, &height);
  SDL_GetWindowPosition(g_window.window, &x, &y);
  const int wantedX = display.x + (display.w - width) / 2;
  const int wantedY = display.y + (display.h - height) / 2;
  NoteFrame();
  const int left = g_window.frameLeft, top = g_window.frameTop;
  if ((x == wantedX && y == wantedY) || (x == wantedX + left && y == wantedY + top)) return;
  SDL_SetWindowPosition(g_window.window, wantedX, wantedY);
}

// The desktop's scale for the window: GDK_SCALE when set (a whole number), else the X11
// desktop's Xft.dpi in steps of 96 (192 gives 2). Wayland scales by itself (the high-DPI window's
// drawable is larger than its size), so it counts as 1 there. Never larger than the display can
// hold with the window's frame.
int DesktopScale(SDL_Window* window) {
  int scale = 1;
  const char* gdk = std::getenv("GDK_SCALE");
  if (gdk != nullptr && gdk[0] >= '1' && gdk[0] <= '9' && gdk[1] == '\0') {
    scale = gdk[0] - '0';
  } else {
    int dpi = X11DesktopDpi(window);
    if (dpi > 0) scale = (dpi + 24) / 96;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && std::strcmp(driver, "wayland") == 0) scale = 1;
  SDL_Rect usable;
  int index = window != nullptr ? SDL_GetWindowDisplayIndex(window) : 0;
  if (SDL_GetDisplayUsableBounds(index < 0 ? 0 : index, &usable) == 0) {
    while (scale > 1 && (SCREEN_WIDTH * scale > usable.w || SCREEN_HEIGHT * scale > usable.h)) {
      --scale;
    }
  }
  return scale < 1 ? 1 : scale;
}

// Full screen asked of the window system; false (and the window put back) when the picture
// would not fill the display: with no window manager on X11, or one that refuses, SDL believes
// the window is as large as the display while it stays at its old size, and the picture would be
// drawn cropped.
bool EnterFullScreen() {
  SDL_Window* window = g_window.window;
  if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return false;
  SDL_Rect display;
  int index = SDL_GetWindowDisplayIndex(window);
  if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &display) != 0) return true;
  int width = 0, height = 0;
  // NOTE: a window manager answers the request in its own time; 750 ms is far more than any
  // takes, and a refusal (or no window manager at all) costs that once per switch.
  for (int waited = 0; waited <= 750; waited += 10) {
    if (!X11WindowSize(window, &width, &height)) return true;  // not X11: trusted
    if (width >= display.w && height >= display.h) return true;
    SDL_PumpEvents();
    SDL_Delay(10);
  }
  DebugLog("full screen refused (the window stayed %d x %d): playing in a window", width,
           height);
  SDL_SetWindowFullscreen(window, 0);
  return false;
}

void SetIcon() {
  IcoImage image;
  if (!IcoReadFile("icon.ico", &image)) return;  // no icon: nothing is reported
  g_window.icon = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32,
                                                 SDL_PIXELFORMAT_ARGB8888);
  if (g_window.icon == nullptr) return;
  for (int row = 0; row < image.height; ++row) {
    uint8_t* line = static_cast<uint8_t*>(g_window.icon->pixels) + row * g_window.icon->pitch;
    SDL_memcpy(line, &image.pixels[static_cast<size_t>(row) * image.width], image.width * 4);
  }
  SDL_SetWindowIcon(g_window.window, g_window.icon);
}
}  // namespace

SDL_Window* PlatformSdlWindow() { return g_window.window; }
bool PlatformIsHeadless() { return g_window.headless; }
void PlatformSetHeadless(bool headless) { g_window.headless = headless; }

namespace {
const char* const kNoDisplayAdvice = "set DISPLAY or WAYLAND_DISPLAY, or run with --headless";

std::string EnvironmentValue(const char* name) {
  const char* value = SDL_getenv(name);
  return value != nullptr ? value : "";
}

// Starts SDL's video on a desktop display. NOTE: unless a video driver is named, SDL falls
// through from X11 and Wayland to drivers that show nothing on a desktop (KMS/DRM, off-screen),
// where the game would run invisibly: only X11 and Wayland are taken, and without DISPLAY or
// WAYLAND_DISPLAY there is nothing to try.
bool StartVideo() {
  std::string driver = EnvironmentValue("SDL_VIDEODRIVER");
  std::string x11 = EnvironmentValue("DISPLAY");
  std::string wayland = EnvironmentValue("WAYLAND_DISPLAY");
  if (driver.empty() && x11.empty() && wayland.empty()) {
    g_window.error = std::string("no display: ") + kNoDisplayAdvice;
    return false;
  }
  std::string tried;
  if (!driver.empty()) {
    tried = "the video driver '" + driver + "'";
  } else {
    if (!x11.empty()) tried = "DISPLAY=" + x11;
    if (!wayland.empty()) tried += (tried.empty() ? "" : " and ") + ("WAYLAND_DISPLAY=" + wayland);
    // NOTE: SDL 2 takes X11 before Wayland; on a Wayland desktop the game runs natively instead
    // of through the X11 compatibility server (X11 stays the fallback). A compositor without a
    // seat would crash SDL's Wayland driver: X11 only then.
    bool seat = !wayland.empty() && WaylandCompositorHasSeat();
    if (!wayland.empty() && !seat) DebugLog("the Wayland compositor offers no seat: not using it");
    std::string drivers = !seat ? "x11" : x11.empty() ? "wayland" : "wayland,x11";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    g_window.error = "no display: " + tried + " did not open (" + SDL_GetError() + "); " + kNoDisplayAdvice;
    return false;
  }
  const char* current = SDL_GetCurrentVideoDriver();
  std::string name = current != nullptr ? current : "";
  if (driver.empty() && name != "x11" && name != "wayland") {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    g_window.error = "no display: " + tried + " did not open; " + kNoDisplayAdvice;
    return false;
  }
  return true;
}
}  // namespace

bool WindowCreate(bool windowed) {
  g_window.windowed = windowed;
  g_window.minimised = false;
  g_window.hidden = false;
  g_window.error.clear();
  g_window.pointerWanted = g_window.pointerShown = true;
  if (g_window.headless) return true;
  if (!StartVideo()) return false;
  g_window.videoStarted = true;
  // The window is made windowed and centred first; SetDisplayMode at start-up goes full screen.
  // NOTE: resizable, so that window managers offer the maximise button and the title bar's
  // double click (a maximise means full screen); the minimum size keeps the window from ever
  // being smaller than the picture, and a larger one shows it scaled, letterboxed.
  // NOTE: titled with the program's name from the start: a notice at start-up (a save that
  // cannot be read) comes up before the game has set the title, over this window.
  g_window.window = SDL_CreateWindow(ProgramNamesGet().title, SDL_WINDOWPOS_CENTERED_DISPLAY(0),
                                     SDL_WINDOWPOS_CENTERED_DISPLAY(0), SCREEN_WIDTH,
                                     SCREEN_HEIGHT, SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN |
                                                        SDL_WINDOW_RESIZABLE);
  if (g_window.window == nullptr) {
    g_window.error = std::string("no window could be opened: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    g_window.videoStarted = false;
    return false;
  }
  SetIcon();
  g_window.scale = DesktopScale(g_window.window);
  SDL_SetWindowMinimumSize(g_window.window, SCREEN_WIDTH * g_window.scale,
                           SCREEN_HEIGHT * g_window.scale);
  SDL_SetWindowSize(g_window.window, SCREEN_WIDTH * g_window.scale,
                    SCREEN_HEIGHT * g_window.scale);
  CentreWindow();
  DebugLog("video driver %s, desktop scale %d", SDL_GetCurrentVideoDriver(), g_window.scale);
  // No gamepad support is no failure: the keyboard and the mouse still play.
  g_window.padsStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!g_window.padsStarted) DebugLog("no gamepads: %s", SDL_GetError());
  return true;
}

const char* WindowCreateError() { return g_window.error.c_str(); }

void WindowDestroy() {
  for (SDL_GameController* pad : g_window.pads) SDL_GameControllerClose(pad);
  g_window.pads.clear();
  if (g_window.padsStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  g_window.padsStarted = false;
  if (g_window.window != nullptr) SDL_DestroyWindow(g_window.window);
  g_window.window = nullptr;
  if (g_window.icon != nullptr) SDL_FreeSurface(g_window.icon);
  g_window.icon = nullptr;
  if (g_window.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  g_window.videoStarted = false;
}

void WindowSetTitle(const char* title) {
  if (g_window.window != nullptr) SDL_SetWindowTitle(g_window.window, title ? title : "");
}

bool WindowIsWindowed() { return g_window.windowed; }
void WindowSetWindowed(bool windowed) { g_window.windowed = windowed; }

bool WindowIsMinimised() {
  if (g_window.window != nullptr && !g_window.scripted) {
    return (SDL_GetWindowFlags(g_window.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
  }
  return g_window.minimised;
}

void WindowSetMinimised(bool minimised) { g_window.minimised = minimised; }

bool WindowTakeUncovered() {
  bool uncovered = g_window.uncovered;
  g_window.uncovered = false;
  return uncovered;
}
void WindowSetScripted(bool scripted) { g_window.scripted = scripted; }

void SetDisplayMode(bool fullScreen) {
  const uint32_t startedMs = SDL_GetTicks();
  g_window.windowed = !fullScreen;
  if (g_window.window != nullptr) {
    // NOTE: a full screen that the window system does not give falls back to the window, so
    // the picture is never cropped; the windowed flag says what the player actually has.
    if (fullScreen) NoteFrame();
    if (fullScreen && !EnterFullScreen()) g_window.windowed = true;
    if (g_window.windowed) {
      SDL_SetWindowFullscreen(g_window.window, 0);
      // A window maximised by its title bar went full screen; back in a window it is restored.
      if (SDL_GetWindowFlags(g_window.window) & SDL_WINDOW_MAXIMIZED) {
        SDL_RestoreWindow(g_window.window);
      }
      SDL_SetWindowSize(g_window.window, SCREEN_WIDTH * g_window.scale,
                        SCREEN_HEIGHT * g_window.scale);
    }
  }
  if (g_window.rendererStart != nullptr && !g_window.rendererStart()) {
    ErrorBox("InitDirectDraw() failed. ");
    WindowPostClose();
  }
  if (g_window.windowed && g_window.window != nullptr) {
    CentreWindow();
    SDL_RaiseWindow(g_window.window);
  }
  if (g_window.window != nullptr) {
    int x, y, width, height;
    SDL_GetWindowPosition(g_window.window, &x, &y);
    SDL_GetWindowSize(g_window.window, &width, &height);
    DebugLog("display mode: %s, window at (%d, %d), %d x %d, in %u ms",
             g_window.windowed ? "windowed" : "full screen", x, y, width, height,
             SDL_GetTicks() - startedMs);
  }
  if (g_window.modeChanged != nullptr) g_window.modeChanged();
}

void WindowPostClose() { Post(MSG_CLOSE); }

void WindowSetFrameClockReset(FrameClockReset reset) { g_window.frameClockReset = reset; }
void WindowSetRendererStart(WindowRendererStart start) { g_window.rendererStart = start; }
void WindowSetModeChangeListener(WindowListener listener) { g_window.modeChanged = listener; }
void WindowSetRectChangeListener(WindowListener listener) { g_window.rectChanged = listener; }

void WindowMapToPicture(int windowX, int windowY, int* pictureX, int* pictureY) {
  *pictureX = windowX;
  *pictureY = windowY;
  if (g_window.window == nullptr) return;
  int width, height;
  SDL_GetWindowSize(g_window.window, &width, &height);
  PictureFromWindow(width, height, windowX, windowY, pictureX, pictureY);
}

void PictureFromWindow(int width, int height, int windowX, int windowY, int* pictureX,
                       int* pictureY) {
  *pictureX = windowX;
  *pictureY = windowY;
  if (width <= 0 || height <= 0) return;
  double scale = std::min(static_cast<double>(width) / SCREEN_WIDTH,
                          static_cast<double>(height) / SCREEN_HEIGHT);
  double left = (width - SCREEN_WIDTH * scale) / 2;
  double top = (height - SCREEN_HEIGHT * scale) / 2;
  *pictureX = static_cast<int>(std::floor((windowX - left) / scale));
  *pictureY = static_cast<int>(std::floor((windowY - top) / scale));
}

int WindowProcedure(const PlatformMessage& message) {
  InputState& input = InputGet();
  switch (message.type) {
    case MSG_MOUSE_MOVE:
      // Positions travel as unsigned 16-bit values: a point left of or above the picture (a
      // letterbox bar) becomes a large one, outside every button.
      input.pointerX = static_cast<uint16_t>(message.x);
      input.pointerY = static_cast<uint16_t>(message.y);
      return 0;
    case MSG_LBUTTON_DOWN:
    case MSG_LBUTTON_DBLCLK:
      input.mouseButtons |= 1;
      input.pressUnseen = true;
      input.releasePending = false;
      return 0;
    case MSG_LBUTTON_UP:
      if (input.pressUnseen) {
        input.releasePending = true;  // let one frame see the press first
      } else {
        input.mouseButtons &= ~1u;
      }
      return 0;
    case MSG_CAPTURE_CHANGED:
      input.mouseButtons = 0;
      input.pressUnseen = input.releasePending = false;
      return 0;
    case MSG_KEY_DOWN:
      input.keys[message.value & 0xFF] |= 1;
      input.taps[message.value & 0xFF] = 1;
      return 0;
    case MSG_KEY_UP: input.keys[message.value & 0xFF] = 0; return 0;
    case MSG_PAD_DOWN:
    case MSG_PAD_UP: {
      uint8_t key = PadVirtualKey(static_cast<int>(message.value));
      if (key == 0) return 0;
      if (message.type == MSG_PAD_DOWN) {
        input.keys[key] |= 1;
        input.taps[key] = 1;
      } else {
        input.keys[key] = 0;
      }
      return 0;
    }
    case MSG_ACTIVATE_APP:
      input.active = message.value != 0;
      ApplySystemPointer();
      return 0;
    case MSG_SIZE:
      input.active = !(message.value == SIZE_MINIMIZED || message.value == SIZE_MAXHIDE);
      g_window.minimised = message.value == SIZE_MINIMIZED;
      ApplySystemPointer();
      RectChanged();
      return 0;
    case MSG_MOVE: RectChanged(); return 0;
    case MSG_SYSCOMMAND:
      // NOTE: compared whole: a maximise with any of its four low bits set is not this one.
      if (message.value == SYSCOMMAND_MAXIMIZE) {
        SetDisplayMode(true);
        return 0;
      }
      if (message.value == SYSCOMMAND_SIZE || message.value == SYSCOMMAND_MOVE ||
          message.value == SYSCOMMAND_MINIMIZE || message.value == SYSCOMMAND_MONITORPOWER) {
        if (!g_window.windowed) return 1;  // swallowed in full screen
        if (message.value == SYSCOMMAND_MINIMIZE && g_window.window != nullptr) {
          SDL_MinimizeWindow(g_window.window);
        }
      }
      return 0;
    case MSG_EXIT_SIZE_MOVE:
      if (g_window.frameClockReset != nullptr) g_window.frameClockReset();
      return 0;
    case MSG_CLOSE: Post(MSG_DESTROY); return 0;
    case MSG_DESTROY: MessagePostQuit(0); return 0;
    default: return 0;
  }
}

uint8_t PlatformVirtualKey(int sdlScancode, int sdlKeycode) {
  return VirtualKeyFromSdl(static_cast<SDL_Scancode>(sdlScancode),
                           static_cast<SDL_Keycode>(sdlKeycode));
}

bool WindowPumpEvents(bool wait) {
  if (g_window.window == nullptr) return false;
  SDL_Event event;
  bool any = false;
  if (wait) {
    // NOTE: a signal does not wake SDL's wait, so the wait looks up every quarter of a second
    // whether one has come (the queue then posts the quit message).
    while (SDL_WaitEventTimeout(&event, 250) == 0) {
      if (SignalsQuitRequested()) return false;
    }
    TranslateEvent(event);
    any = true;
  }
  while (SDL_PollEvent(&event)) {
    TranslateEvent(event);
    any = true;
  }
  return any;
}

bool WindowWaitEvents(uint32_t timeoutMs) {
  if (g_window.window == nullptr) return false;
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, static_cast<int>(timeoutMs)) == 0) return false;
  TranslateEvent(event);
  while (SDL_PollEvent(&event)) TranslateEvent(event);
  return true;
}

void WindowWantSystemPointer(bool shown) {
  g_window.pointerWanted = shown;
  ApplySystemPointer();
}

bool WindowSystemPointerShown() { return g_window.pointerShown; }
