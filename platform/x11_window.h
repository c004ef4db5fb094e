// What the X server itself says about the game window, where SDL's own view can be wrong:
//   X11DesktopDpi     the desktop's Xft.dpi resource (0 when unset or not on X11)
//   X11WindowSize     the window's real size on the server, after the window manager (if any)
//                     has answered; false when the window is not an X11 one
// Depends on: SDL2 (SDL_syswm), Xlib.
#pragma once

struct SDL_Window;

int X11DesktopDpi(SDL_Window* window);
bool X11WindowSize(SDL_Window* window, int* width, int* height);
