// The engine's services in start-up, frame and shutdown order. Each step calls the module that
// owns the service, so that the frame itself names no module but this one.
// Depends on: graphics/ (facade, bitmaps, fonts), audio/ (sounds, music, device), gui/ (buttons,
// layouts), console/ (timers, console), script/ (script host), i18n/ (translation table),
// app/game_entry.h (the registered game's steps), platform/ (first-run marker, per-user settings,
// window).
#include "app/services.h"

#include <string>

#include "app/game_entry.h"
#include "app/harness_dump.h"

#include "audio/audio_device.h"
#include "audio/music.h"
#include "audio/sound.h"
#include "audio/volume.h"
#include "console/console.h"
#include "console/timers.h"
#include "graphics/bitmap.h"
#include "graphics/font.h"
#include "graphics/gfx.h"
#include "graphics/sdl_present.h"
#include "gui/button.h"
#include "gui/focus.h"
#include "gui/tooltip.h"
#include "gui/layout.h"
#include "i18n/language.h"
#include "i18n/translation.h"
#include "platform/files.h"
#include "platform/first_run.h"
#include "platform/log.h"
#include "platform/user_files.h"
#include "platform/user_settings.h"
#include "platform/window.h"
#include "script/script.h"

namespace {
// The sound device mixes 16-bit samples at this rate.
const int kSoundBits = 16;
const int kSoundRate = 22050;
const double kMixCeiling = 0.89;  // -1 dBFS
// NOTE: the cursor picture's hot spot is its centre: it is drawn 8 pixels up and left.
const int kCursorHotSpot = 8;

struct ServicesState {
  AppSettings settings = {true, true, true, true, false};
  CBitmapManager* bitmaps = nullptr;
  bool soundsCreated = false;
  BitmapEntry* cursor = nullptr;
  bool gameCursorDrawn = false;  // the last frame drew the game's pointer image
};
ServicesState g_services;

std::string DumpCursor() {
  return std::string("{\"system\": ") + (WindowSystemPointerShown() ? "true" : "false") +
         ", \"game\": " + (g_services.gameCursorDrawn ? "true" : "false") + "}";
}
std::string g_background;  // the screen's own name for it; the file may be a language's variant
// The pictures with words in the current language: the registry's images at once, and the
// background the screen set.
void ApplyLanguagePictures() {
  const I18nLanguage language = I18nCurrentLanguage();
  BitmapSetVariant(language == I18N_ENGLISH ? "" : I18nLanguageCode(language));
  if (!g_background.empty()) GfxSetBackground(BitmapVariantPath(g_background.c_str()).c_str());
}
}  // namespace

AppSettings& AppSettingsGet() { return g_services.settings; }

const char* ServicesFirstMissingFile() {
  const GameEntryPoints& game = GameRegistered();
  for (int i = 0; i < game.requiredFileCount; ++i) {
    if (!FileIsReadable(game.requiredFiles[i])) return game.requiredFiles[i];
  }
  return nullptr;
}

void ServicesLoadSettings() {
  FirstRunResult marker = FirstRunMarkerOpenOrCreate();
  bool firstRun = marker == FIRST_RUN_CREATED;  // a marker that fails counts as a later run
  const GameEntryPoints& game = GameRegistered();
  AppSettings& settings = g_services.settings;
  settings.firstRun = firstRun;
  if (game.registerDump != nullptr) game.registerDump();
  // The game's own record: it may also finish or clear away a save that a kill interrupted.
  if (game.loadSettings != nullptr) game.loadSettings(firstRun, &settings);
  // Glyph caches that a kill caught half written are of no use to anyone.
  std::string caches = UserFilesPerUser(USER_FILE_CACHE) ? UserFilesFolder(USER_FILE_CACHE)
                                                         : std::string("fonts");
  if (!caches.empty()) FileRemoveStaleTemporaries(caches.c_str());
  // The per-user settings file: what the game state record does not hold.
  UserSettingsLoad();
  VolumeLoad();
  // Before any layout or level name is read: they are read in the player's language.
  I18nSetLanguage(I18nLanguageForChoice(ServicesLanguageChoice().c_str()));
  ApplyLanguagePictures();
  FontSetExtendedAlphabet(I18nCurrentLanguage() != I18N_ENGLISH);
  LogSetTranslation(I18nTextUtf8);  // the desktop's message boxes take UTF-8
}

std::string ServicesLanguageChoice() {
  std::string choice;
  if (!UserSettingsGet("language", &choice)) choice = "auto";
  return choice;
}

void ServicesSetLanguageChoice(const char* choice) {
  UserSettingsSet("language", choice);
  UserSettingsSave();
  I18nSetLanguage(I18nLanguageForChoice(choice));
  // Sheets made for English lack the accented letters; the fonts are made again when that changes.
  if (FontSetExtendedAlphabet(I18nCurrentLanguage() != I18N_ENGLISH)) FontReloadAll();
  LayoutRetranslate();
  ApplyLanguagePictures();
  if (GameRegistered().languageChanged != nullptr) GameRegistered().languageChanged();
  GfxMarkDirty();
}

void ServicesReportSettingsProblems() {
  if (GameRegistered().reportSettingsProblems != nullptr) GameRegistered().reportSettingsProblems();
}

void ServicesSetRenderer(bool direct3d) {
  g_services.settings.direct3d = direct3d;
  GfxSetRenderer(direct3d ? GFX_RENDERER_D3D : GFX_RENDERER_DDRAW);
}

bool ServicesRendererInit() {
  bool ok = GfxInit() != 0;
  // The Direct3D-style renderer falls back to the other one: the setting follows what runs.
  g_services.settings.direct3d = GfxGetRenderer() == GFX_RENDERER_D3D;
  return ok;
}

bool ServicesCreate() {
  g_services.bitmaps = new CBitmapManager();
  // Many effects at once over the music are turned down together rather than clipped.
  AudioDeviceSetCeiling(kMixCeiling);
  // NOTE: no sound device (none on the machine, or none allowed) is no failure: the game runs
  // silent, as the sound registry reports through its available flag.
  SoundInit(PlatformSdlWindow(), kSoundBits, kSoundRate);
  g_services.soundsCreated = true;
  return true;  // the font registry needs no creation: faces load on first use
}

void ServicesGatherTranslation() { LayoutGatherTranslations(); }
void ServicesStartScriptHost() { ScriptHostInit(); }
void ServicesCreateTimers() { TimersCreate(); }
void ServicesInitConsole() { ConsoleInit(); }

void ServicesCreateGameApp() {
  if (GameRegistered().create != nullptr) GameRegistered().create();
  // NOTE: the colour-keyed renderer keeps its last picture: a ring that moves leaves its old
  // place to the background's repaint.
  FocusSetRepaint(GfxMarkDirty);
  TooltipSetRepaint(GfxMarkDirty);
  GfxClear();
}

void ServicesFindCursor() {
  g_services.cursor = BitmapFind("mouse.bmp");
  g_services.gameCursorDrawn = false;
  DumpRegisterSection("cursor", DumpCursor);
}

void ServicesMusicUpdate() { MusicUpdate(); }
bool ServicesAtRest() { return ButtonsAtRest() && !ConsoleIsShown(); }
uint32_t ServicesMsUntilDue() { return MusicMsUntilRefill(); }
uint64_t ServicesPixelsShown() { return SdlPresentPixelsShown(); }
void ServicesAudioSetMuted(bool muted) { AudioDeviceSetMuted(muted); }
void ServicesTimersUpdate(uint32_t frameMs) { TimersUpdate(frameMs); }
void ServicesButtonsUpdate(int pointerX, int pointerY, bool leftDown, uint32_t frameMs) {
  ButtonsUpdate(pointerX, pointerY, leftDown, frameMs);
}
bool ServicesCanDraw() { return GfxCanDraw() != 0; }
void ServicesBeginScene() {
  GfxBeginScene();
  GfxBegin2D();
}
void ServicesFinishScreens() { GfxFinishScreens(); }
void ServicesDrawButtonsAndConsole() {
  ButtonsDraw();
  ConsoleDraw();
}
void ServicesDrawCursor(int pointerX, int pointerY) {
  const bool game = g_services.settings.customCursor && GfxGetRenderer() == GFX_RENDERER_D3D &&
                    g_services.cursor != nullptr;
  g_services.gameCursorDrawn = game;
  // One pointer at a time: the system's is hidden while the game draws its own.
  WindowWantSystemPointer(!game);
  if (!game) return;
  GfxDrawImage(pointerX - kCursorHotSpot, pointerY - kCursorHotSpot, g_services.cursor->image,
               nullptr, kGfxTintNone);
}
void ServicesDrawNoCursor() {
  g_services.gameCursorDrawn = false;
  WindowWantSystemPointer(true);
}
bool ServicesGameCursorDrawn() { return g_services.gameCursorDrawn; }
void ServicesEndSceneAndPresent() {
  GfxEndScene();
  GfxPresent();
}
void ServicesMarkDirty() { GfxMarkDirty(); }
void ServicesUpdateWindowRect() { GfxUpdateWindowRect(); }
bool ServicesDirect3DActive() { return GfxGetRenderer() == GFX_RENDERER_D3D; }
const uint32_t* ServicesPresentedPixels() { return GfxPresentedPixels(); }

bool ServicesLayoutLoad(const char* path) { return LayoutLoad(path); }
void ServicesLayoutUnload(const char* path) { LayoutUnload(path); }

void ServicesSetBackground(const char* path) {
  g_background = path ? path : "";
  GfxSetBackground(path ? BitmapVariantPath(path).c_str() : path);
}

void ServicesDestroyButtons() { ButtonsDestroyAll(); }
void ServicesDestroyGameApp() {
  if (GameRegistered().destroy != nullptr) GameRegistered().destroy();
}
void ServicesFreeTimersAndConsole() {
  TimersFree();
  ConsoleShutdown();
}

void ServicesDestroyRegistries() {
  delete g_services.bitmaps;  // every bitmap released
  g_services.bitmaps = nullptr;
  g_services.cursor = nullptr;
  if (g_services.soundsCreated) SoundShutdown();  // music closed, sounds released
  g_services.soundsCreated = false;
  FontFreeAll();
}

// NOTE: the window's SDL renderer outlives renderer switches (both renderers present through it)
// and goes only here, before the window is destroyed.
void ServicesShutdownRenderer() {
  GfxShutdown();
  SdlPresentShutdown();
}

void ServicesCloseScriptHost() {
  FreeScriptFunctions();
  ScriptHostShutdown();
}

void ServicesAudioCapture(const char* path) { AudioCaptureStart(path); }
bool ServicesAudioCaptureFailed() { return AudioCaptureFailed(); }
