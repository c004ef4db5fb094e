// Vexel for a game: the one engine header that a game's code (game/, screens/, program/ and the
// examples) includes, and all of the engine it may use. The rest of app/ is the frame's own
// (its start-up, frame and shutdown steps, the harness) and stays private to it; the layer test
// holds both.
//
// What a game finds here, and where it is described:
//   registration     GameEntryPoints, GameRegister (app/game_entry.h); AppMain below
//   screens          CScreen, the screen stack, the message screen (app/screen.h)
//   layouts          ServicesLayoutLoad/Unload below; buttons, their events, behaviours, tooltips,
//                    the focus ring (gui/button.h, gui/behaviour.h, gui/tooltip.h, gui/focus.h)
//   pictures         the background below; bitmaps (graphics/bitmap.h); drawing, text, the
//                    screen's size (graphics/gfx.h)
//   sound            effects (audio/sound.h), music (audio/music.h), volumes (audio/volume.h)
//   input and time   keys, pointer, pad (platform/input.h), the clock (platform/clock.h), the
//                    window (platform/window.h)
//   files            the game folder, atomic writes (platform/files.h), the player's folders
//                    (platform/user_files.h), key=value text (platform/key_value.h), messages
//                    (platform/log.h)
//   language         the player's language (i18n/language.h)
//   harness          snapshot sections (platform/dump.h); the run's random seed below
#pragma once

#include <cstdint>
#include <string>

#include "app/game_entry.h"
#include "app/screen.h"
#include "audio/music.h"
#include "audio/sound.h"
#include "audio/volume.h"
#include "graphics/bitmap.h"
#include "graphics/gfx.h"
#include "gui/behaviour.h"
#include "gui/button.h"
#include "gui/button_services.h"
#include "gui/focus.h"
#include "gui/tooltip.h"
#include "i18n/language.h"
#include "platform/clock.h"
#include "platform/dump.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/key_value.h"
#include "platform/log.h"
#include "platform/user_files.h"
#include "platform/window.h"

// The entry function: the command line, start-up, the main loop and shutdown, running the game
// registered before it; returns the exit code.
int AppMain(int argc, char** argv);

// The settings part of the game state record, as start-up and the frame use them: the game fills
// them from its saved record (GameEntryPoints::loadSettings) and may change them later.
struct AppSettings {
  bool direct3d;      // renderer choice: Direct3D-style, otherwise DirectDraw-style
  bool windowed;
  bool music;
  bool customCursor;
  bool firstRun;
};

AppSettings& AppSettingsGet();

// Layouts: loading one makes its buttons (tagged with the path), unloading destroys them.
bool ServicesLayoutLoad(const char* path);
void ServicesLayoutUnload(const char* path);
// The picture behind everything (a JPEG of the game folder); also repaints what changes over it.
void ServicesSetBackground(const char* path);
void ServicesMarkDirty();       // the whole picture is painted again at the next frame
bool ServicesDirect3DActive();  // the Direct3D-style renderer is the one running
// The player's language as saved in the per-user settings ("auto" unless set), and a new choice:
// saved, applied to every caption shown and read from then on.
std::string ServicesLanguageChoice();
void ServicesSetLanguageChoice(const char* choice);

// The seed of the first random game when the run seeds its random games (--seed, or a live run's
// fresh one); false when they go on from the generator's start-up seeding.
bool HarnessRandomSeed(uint32_t* seed);
