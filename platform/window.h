// The main window, the display mode and the window procedure.
//   WindowCreate        opens the 800 x 600 window (centred when windowed), with icon.ico when
//                       present; headless runs create no window at all
//   SetDisplayMode      switches windowed / full screen and has the renderer re-initialised
//   WindowProcedure     the one place where input enters: records pointer, left button, keys,
//                       active flag (platform/input.h) from the messages of platform/message.h
//   PlatformSdlWindow   the SDL window for the renderers' device layers (none when headless)
// Full screen is the desktop's own mode: the renderer scales the 800 x 600 picture to fit with
// letterbox bars, and pointer positions are mapped back to picture pixels.
#pragma once

#include <cstdint>

struct SDL_Window;
struct PlatformMessage;

// Size of the game picture.
enum { SCREEN_WIDTH = 800, SCREEN_HEIGHT = 600 };

// Window system commands understood by the window procedure.
enum SystemCommand : uint32_t {
  SYSCOMMAND_SIZE = 0xF000,
  SYSCOMMAND_MOVE = 0xF010,
  SYSCOMMAND_MINIMIZE = 0xF020,
  SYSCOMMAND_MAXIMIZE = 0xF030,
  SYSCOMMAND_MONITORPOWER = 0xF170,
};

SDL_Window* PlatformSdlWindow();        // none when headless or before WindowCreate
bool PlatformIsHeadless();
void PlatformSetHeadless(bool headless); // chosen by the command line before WindowCreate

bool WindowCreate(bool windowed);       // false when no window can be made (headless: true)
const char* WindowCreateError();        // one line saying why WindowCreate failed
void WindowDestroy();                   // window and icon, at the very end of shutdown
void WindowSetTitle(const char* title);
bool WindowIsWindowed();                // the windowed flag
void WindowSetWindowed(bool windowed);  // the flag only, before WindowCreate
bool WindowIsMinimised();
// True once after the window was uncovered, resized or shown again: its whole picture must be
// sent again.
bool WindowTakeUncovered();
void WindowSetMinimised(bool minimised); // headless: the harness minimises the virtual window
// Scripted runs: the window's own pointer, key, focus and minimise events are left out (the
// script gives the input), and the minimised state is the script's. Closing still works.
void WindowSetScripted(bool scripted);
void SetDisplayMode(bool fullScreen);
void WindowPostClose();                 // close request: ends the program the normal way

// Turns the window's waiting SDL events into messages (platform/message.h); with wait, blocks
// until one arrives. Nothing without a window.
bool WindowPumpEvents(bool wait);
// Waits up to timeoutMs for the window's next event and translates it with any that follow;
// false when none came.
bool WindowWaitEvents(uint32_t timeoutMs);

// Handles one message; returns the window procedure's result (0 or 1 where it matters).
int WindowProcedure(const PlatformMessage& message);

// Maps a window position (SDL window coordinates) to picture pixels, letterbox included.
void WindowMapToPicture(int windowX, int windowY, int* pictureX, int* pictureY);
// The same for a window of the given size: the picture is scaled to fit, aspect kept, centred.
void PictureFromWindow(int windowWidth, int windowHeight, int windowX, int windowY, int* pictureX,
                       int* pictureY);
// The Windows virtual-key code of an SDL key (scan code and key symbol); 0 for keys the game
// does not know.
uint8_t PlatformVirtualKey(int sdlScancode, int sdlKeycode);

// The system pointer over the window: shown unless the game draws its own pointer image. It is
// shown all the same while the application is inactive or minimised (no frame draws the game's
// pointer then). Headless runs keep the state without a window.
void WindowWantSystemPointer(bool shown);
bool WindowSystemPointerShown();

// What the layers above do for the window, installed at start-up; none by default.
// Called when a modal loop of the window ends, so the next frame delta leaves its time out.
typedef void (*FrameClockReset)();
void WindowSetFrameClockReset(FrameClockReset reset);
// (Re)starts the renderer for the display mode SetDisplayMode has just set; false when none could
// start (the window is then closed). Without one a mode change starts nothing and succeeds.
typedef bool (*WindowRendererStart)();
void WindowSetRendererStart(WindowRendererStart start);
typedef void (*WindowListener)();
// After every display-mode change: the whole picture must be drawn again.
void WindowSetModeChangeListener(WindowListener listener);
// The window moved, or its size or minimised state changed.
void WindowSetRectChangeListener(WindowListener listener);
