// The engine's services as the frame sees them: one function per start-up, frame and shutdown
// step, each calling the module that owns the service.
#pragma once

#include <cstdint>
#include <string>

#include "app/engine.h"  // what of it the game uses: settings, layouts, background, language

// The first file of the game folder (the working directory) that the game cannot do without
// and that is missing or unreadable; none when the folder is whole.
const char* ServicesFirstMissingFile();

// Start-up steps, in the order the entry function calls them.
void ServicesLoadSettings();           // the game's settings and the first-run decision
void ServicesReportSettingsProblems(); // an unreadable save, told once the window is there
void ServicesSetRenderer(bool direct3d);
bool ServicesRendererInit();           // (re)initialises the active renderer for the display mode
bool ServicesCreate();                 // bitmap, sound and font registries
void ServicesGatherTranslation();
void ServicesStartScriptHost();
void ServicesCreateTimers();
void ServicesInitConsole();
void ServicesCreateGameApp();          // the game's application object, then a clear screen
void ServicesFindCursor();

// Frame steps.
void ServicesMusicUpdate();
// Nothing below the screens moves by itself: the buttons are at rest and the console is closed.
bool ServicesAtRest();
// Milliseconds until something below the screens is due without input (the music's next half to
// refill); UINT32_MAX when nothing is.
uint32_t ServicesMsUntilDue();
// How many pixels the window has been sent so far (unchanged by a frame that changed nothing).
uint64_t ServicesPixelsShown();
void ServicesAudioSetMuted(bool muted); // silent while no frames run (in the background)
void ServicesTimersUpdate(uint32_t frameMs);
void ServicesButtonsUpdate(int pointerX, int pointerY, bool leftDown, uint32_t frameMs);
bool ServicesCanDraw();
void ServicesBeginScene();             // also marks every button for redraw
void ServicesFinishScreens();          // the background picture, after every screen has drawn
void ServicesDrawButtonsAndConsole();
void ServicesDrawCursor(int pointerX, int pointerY);
// The frame's pointer step without the game's pointer image: the system pointer is shown.
void ServicesDrawNoCursor();
bool ServicesGameCursorDrawn();  // the last frame drew the game's pointer image
void ServicesEndSceneAndPresent();
void ServicesUpdateWindowRect();       // the window moved or changed size
const uint32_t* ServicesPresentedPixels(); // 800 x 600, 0xAARRGGBB; none before a renderer

// Shutdown steps, in order.
void ServicesDestroyButtons();
void ServicesDestroyGameApp();         // the game's application object, after its screens
void ServicesFreeTimersAndConsole();
void ServicesDestroyRegistries();      // bitmaps, sounds (music closed), fonts
void ServicesShutdownRenderer();
void ServicesCloseScriptHost();

// Harness extras.
void ServicesAudioCapture(const char* path);
bool ServicesAudioCaptureFailed();     // the capture file could not be made or fully written
