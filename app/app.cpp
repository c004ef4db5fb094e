// The application frame: entry function, start-up, main loop, FrameUpdate and shutdown, in the
// orders the engine has always used.
// Depends on: app/frame.h, app/game_entry.h (the registered game), app/harness.h, app/screen.h,
// app/services.h, platform/*.
#include "app/app.h"

#include <sys/stat.h>  // stat
#include <unistd.h>    // chdir, readlink, getcwd
#include <cerrno>    // errno
#include <climits>   // PATH_MAX
#include <cstdio>    // fprintf
#include <cstring>   // strerror
#include <string>
#include <vector>

#include "app/engine_hooks.h"
#include "app/frame.h"
#include "app/game_entry.h"
#include "app/harness.h"
#include "app/screen.h"
#include "app/services.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/message.h"
#include "platform/user_files.h"
#include "platform/signals.h"
#include "platform/window.h"

namespace {
// An input script longer than this is refused.
constexpr size_t kHarnessScriptLimit = 16u << 20;
struct AppState {
  uint32_t frameClockMs = 0;    // when the current frame began
  float smoothedMs = 0.0f;      // running average of frame durations
  uint32_t frameMs = 0;         // this frame's milliseconds, the same for every update and draw
  uint32_t frameCount = 0;
  bool wasMinimised = false;    // seen minimised in full screen
  // A window on the real clock with no harness input may rest: after a frame that found nothing
  // due, the loop waits for the next message instead of running frames at the pace.
  bool mayRest = false;
  uint32_t framesSinceMessage = 0;
  // How far start-up came: shutdown undoes exactly the steps that ran.
  bool windowCreated = false;
  bool rendererStarted = false;
  bool servicesCreated = false;
  bool servicesFailed = false;
  bool scriptHostStarted = false;
  bool timersAndConsoleCreated = false;
  bool gameAppCreated = false;
};
AppState g_app;

// The top-level game object: its construction builds the game's tables and puts the game's first
// screen on the stack; its destruction empties the stack.
void GameAppCreate() {
  ServicesCreateGameApp();  // the game's own part, then a clear screen
  WindowSetTitle(GameRegistered().name);
  ScreenReplace(GameRegistered().firstScreen);
  g_app.gameAppCreated = true;
}

void GameAppDestroy() {
  if (!g_app.gameAppCreated) return;
  ScreenDestroyAll();
  ServicesDestroyGameApp();
  g_app.gameAppCreated = false;
}

// NOTE: a message keeps the frames running for a while: what it starts may take a few frames to
// show (a key read by the console's 250 ms poll, a press's follow-up).
const uint32_t kQuietFrames = 30;
// The longest rest; a rest ends earlier when the music has a half to refill.
const uint32_t kLongestRestMs = 1000;

// The frame just run found nothing due: no message for a while, no button or key held, every
// screen still, nothing below the screens moving, and nothing of the picture sent.
bool NothingDue(uint64_t pixelsShownBefore) {
  const InputState& input = InputGet();
  if (g_app.framesSinceMessage < kQuietFrames || (input.mouseButtons & 1) != 0) return false;
  for (uint8_t key : input.keys) {
    if ((key & 1) != 0) return false;
  }
  return ScreenAllStill() && ServicesAtRest() && ServicesPixelsShown() == pixelsShownBefore;
}

// Waits for a message until something is due (at most kLongestRestMs), and never less than the
// pace would have slept; the next frame then follows as if at the pace (the rest is no frame
// time).
void Rest(uint32_t elapsedMs) {
  const uint32_t from = ClockNowMs();
  const uint32_t due = ServicesMsUntilDue();
  MessageWaitFor(due < kLongestRestMs ? due + 2 : kLongestRestMs);
  const uint32_t waited = ClockNowMs() - from;
  const uint32_t pace = FramePaceSleepMs(elapsedMs);
  if (waited < pace) ClockSleepMs(pace - waited);
  g_app.frameClockMs = ClockNowMs() - kFramePeriodMs;
}

bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Makes the game folder the working directory: the executable's own folder when the game data
// is beside it (the build's game folder, a portable copy), else the installed tree's
// <prefix>/share/<program> beside <prefix>/bin. The folder keeps its letter case: file names are
// case-sensitive here. *installed tells which of the two it was.
bool EnterGameFolder(bool* installed) {
  *installed = false;
  char path[1024];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return false;
  path[length] = '\0';
  char* slash = std::strrchr(path, '/');
  if (slash == nullptr) return false;
  if (slash == path) slash[1] = '\0'; else *slash = '\0';
  std::string own = path;
  std::string shared = own + "/../share/" + GameRegistered().program;
  if (!IsFolder(own + "/resources") && IsFolder(shared + "/resources")) {
    *installed = true;
    return chdir(shared.c_str()) == 0;
  }
  return chdir(own.c_str()) == 0;
}

std::string Absolute(const std::string& path, const std::string& base) {
  if (path.empty() || path[0] == '/') return path;
  return base + "/" + path;
}
}  // namespace

uint32_t AppFrameMs() { return g_app.frameMs; }
float AppSmoothedFrameMs() { return g_app.smoothedMs; }
uint32_t AppFrameCount() { return g_app.frameCount; }
void AppResetFrameClock() { g_app.frameClockMs = ClockNowMs(); }

// F11, and Enter with Alt held, switch between the window and full screen wherever the player is
// (full screen has no title bar to come back by). The Enter is used up, so no button takes it.
void DisplayModeKeys() {
  const bool f11 = KeyTapped(VK_CODE_F11);
  const bool altEnter = IsKeyDown(VK_CODE_ALT) && KeyTapped(VK_CODE_RETURN);
  if (!f11 && !altEnter) return;
  SetDisplayMode(WindowIsWindowed());
  AppSettingsGet().windowed = WindowIsWindowed();
}

// NOTE: the window keeps the last picture while the loop blocks (inactive, minimised), and the
// game's own pointer would stay painted in it beside the system's, which is back over the window:
// the picture is drawn once more without it.
void FrameDrawWithoutGamePointer() {
  if (!ServicesGameCursorDrawn() || !ServicesCanDraw()) return;
  ServicesBeginScene();
  ScreenDrawAll(0);
  ServicesDrawButtonsAndConsole();
  ServicesDrawNoCursor();
  ServicesEndSceneAndPresent();
}

void FrameUpdate() {
  ServicesMusicUpdate();
  DisplayModeKeys();
  uint32_t frameMs = FrameMsFromSmoothed(g_app.smoothedMs);
  g_app.frameMs = frameMs;
  ServicesTimersUpdate(frameMs);
  ScreenUpdateAll(frameMs);
  const InputState& input = InputGet();
  ServicesButtonsUpdate(input.pointerX, input.pointerY, (input.mouseButtons & 1) != 0, frameMs);
  InputFrameSeen();
  if (!ServicesCanDraw()) return;
  ServicesBeginScene();
  ScreenDrawAll(frameMs);  // ends with the facade's end-of-screens step
  ServicesDrawButtonsAndConsole();
  ServicesDrawCursor(input.pointerX, input.pointerY);
  ServicesEndSceneAndPresent();
}

bool AppStartup(const HarnessOptions& options) {
  g_app = AppState();
  EngineHooksInstall();  // before any step: the lower layers report to the upper ones
  InputReset();
  MessageClear();
  // Step 2 happened in AppMain; step 3: the settings and the first-run decision.
  ServicesLoadSettings();
  AppSettings& settings = AppSettingsGet();
  if (options.windowed >= 0) settings.windowed = options.windowed != 0;
  if (options.direct3d >= 0) settings.direct3d = options.direct3d != 0;
  // Step 4: the window.
  PlatformSetHeadless(options.headless);
  WindowSetFrameClockReset(AppResetFrameClock);
  if (!WindowCreate(settings.windowed)) return false;
  g_app.windowCreated = true;
  ServicesReportSettingsProblems();  // before full screen can hide a box
  // Step 5: the renderer and the display mode.
  ServicesSetRenderer(settings.direct3d);
  SetDisplayMode(!settings.windowed);
  g_app.rendererStarted = true;
  // Step 6: the three registries.
  if (!ServicesCreate()) {
    // NOTE: the program stops here: nothing may go on to use a service that does not exist.
    ErrorBox("Vexel could not startup services");
    g_app.servicesFailed = true;
    return false;
  }
  g_app.servicesCreated = true;
  if (!options.audioCapturePath.empty()) ServicesAudioCapture(options.audioCapturePath.c_str());
  ServicesGatherTranslation();   // step 7
  ServicesStartScriptHost();     // step 8
  g_app.scriptHostStarted = true;
  ServicesCreateTimers();        // step 9
  ServicesInitConsole();         // step 10
  g_app.timersAndConsoleCreated = true;
  GameAppCreate();               // step 11
  ServicesFindCursor();          // step 12
  g_app.frameClockMs = ClockNowMs();  // step 13
  g_app.mayRest = !options.headless && !options.virtualClock && options.maxFrames == 0 &&
                  options.scriptPath.empty() && options.recordPath.empty();
  return true;
}

int AppMainLoop() {
  for (;;) {
    PlatformMessage message;
    if (MessagePeek()) {
      MessageTake(&message);
      if (message.type == MSG_QUIT) return static_cast<int>(message.value);
      g_app.framesSinceMessage = 0;
      HarnessOnMessage(message.type, message.x, message.y, message.value);
      WindowProcedure(message);
    } else if (!InputGet().active || WindowIsMinimised()) {
      // Inactive or minimised: no frame, the loop blocks until the next message.
      // NOTE: nothing refills the music meanwhile: the sound is muted until frames run again, or
      // the device would play its stale ring over and over.
      ServicesAudioSetMuted(true);
      FrameDrawWithoutGamePointer();
      uint32_t blockedFrom = ClockNowMs();
      MessageWait();
      HarnessOnIdle(ClockNowMs() - blockedFrom);
      g_app.frameClockMs = ClockNowMs();
    } else {
      if (!WindowIsWindowed() && g_app.wasMinimised) {
        SetDisplayMode(true);
        g_app.wasMinimised = false;
      }
      ServicesAudioSetMuted(false);
      HarnessBeforeFrame();
      uint32_t now = ClockNowMs();
      uint32_t delta = now - g_app.frameClockMs;  // unsigned: the 32-bit wrap cancels out
      g_app.frameClockMs = now;
      HarnessOnFrameDelta(delta);
      g_app.smoothedMs = FrameSmooth(g_app.smoothedMs, delta);
      const uint64_t pixelsShown = ServicesPixelsShown();
      FrameUpdate();
      g_app.frameCount += 1;
      HarnessAfterFrame();
      if (g_app.framesSinceMessage < kQuietFrames) g_app.framesSinceMessage += 1;
      uint32_t elapsed = ClockNowMs() - g_app.frameClockMs;
      if (g_app.mayRest && NothingDue(pixelsShown)) {
        Rest(elapsed);
      } else {
        ClockSleepMs(FramePaceSleepMs(elapsed));
      }
    }
    if (!g_app.wasMinimised && !WindowIsWindowed()) g_app.wasMinimised = WindowIsMinimised();
  }
}

void AppShutdown() {
  ServicesDestroyButtons();
  GameAppDestroy();
  if (g_app.timersAndConsoleCreated) ServicesFreeTimersAndConsole();
  if (g_app.servicesCreated) ServicesDestroyRegistries();
  if (g_app.rendererStarted) ServicesShutdownRenderer();
  if (g_app.scriptHostStarted) ServicesCloseScriptHost();
  if (g_app.windowCreated) WindowDestroy();
  g_app.timersAndConsoleCreated = g_app.servicesCreated = g_app.rendererStarted = false;
  g_app.scriptHostStarted = g_app.windowCreated = false;
}

int AppMain(int argc, char** argv) {
  const char* program = GameRegistered().program;
  SignalsInstall();  // before SDL starts: SIGTERM and SIGINT quit the normal way
  HarnessOptions options;
  int early = HarnessParseCommandLine(argc, argv, &options);
  if (early >= 0) return early;
  // Every file named on the command line is relative to where the program was started.
  char launch[PATH_MAX];
  std::string launchFolder = getcwd(launch, sizeof launch) != nullptr ? launch : ".";
  std::vector<ScriptCommand> commands;
  if (!options.scriptPath.empty()) {
    std::vector<uint8_t> bytes;
    if (!FileReadStream(options.scriptPath.c_str(), bytes, kHarnessScriptLimit)) {
      std::fprintf(stderr, "%s: cannot read the script %s\n", program,
                   TerminalText(options.scriptPath.c_str(), false).c_str());
      return 2;
    }
    std::string error;
    if (!HarnessParseScript(std::string(bytes.begin(), bytes.end()), options.frameMs, &commands,
                            &error)) {
      std::fprintf(stderr, "%s\n", TerminalText(error.c_str(), false).c_str());
      return 2;
    }
    for (ScriptCommand& command : commands) command.path = Absolute(command.path, launchFolder);
  }
  options.audioCapturePath = Absolute(options.audioCapturePath, launchFolder);
  options.recordPath = Absolute(options.recordPath, launchFolder);
  // Step 2: the game folder becomes the working directory.
  if (!options.dataFolder.empty()) {
    if (chdir(options.dataFolder.c_str()) != 0) {
      std::fprintf(stderr, "%s: cannot enter the game folder %s: %s\n", program,
                   TerminalText(options.dataFolder.c_str(), false).c_str(), std::strerror(errno));
      return 2;
    }
    UserFilesChoose(false);
  } else {
    bool installed = false;
    if (!EnterGameFolder(&installed)) DebugLog("the executable's folder could not be entered");
    UserFilesChoose(installed);
  }
  // NOTE: a folder without the game (a wrong --data, files gone from an install) would open a
  // blank window that leads nowhere: the run ends before anything is made, with the box the
  // message screen shows for a missing layout, naming the folder and the first missing file.
  if (const char* missing = ServicesFirstMissingFile()) {
    char folder[PATH_MAX];
    const std::string name = GameRegistered().name;
    std::string text = "Please uninstall and reinstall " + name + " (the game folder " +
                       (getcwd(folder, sizeof folder) != nullptr ? folder : ".") + " has no " +
                       missing + ")";
    FatalMessageShow((name + " Install Is Corrupted").c_str(), text.c_str(), !options.headless);
    return 1;
  }
  // The capture file is opened once now, so that a path that cannot be written ends the run
  // before the first frame instead of after a session with nothing captured.
  if (!options.audioCapturePath.empty()) {
    FILE* capture = std::fopen(options.audioCapturePath.c_str(), "ab");
    if (capture == nullptr) {
      std::fprintf(stderr, "%s: cannot write the audio capture %s: %s\n", program,
                   TerminalText(options.audioCapturePath.c_str(), false).c_str(),
                   std::strerror(errno));
      return 1;
    }
    std::fclose(capture);
  }
  HarnessStart(options, commands);
  if (!AppStartup(options)) {
    // NOTE: no window (no display) is a failure, reported in one line and with exit code 1,
    // never as a normal end.
    if (!g_app.windowCreated) std::fprintf(stderr, "%s: %s\n", program, WindowCreateError());
    AppShutdown();
    HarnessStop();
    return 1;
  }
  int exitCode = AppMainLoop();
  AppShutdown();  // the capture file is finished here
  HarnessStop();
  bool captureFailed = !options.audioCapturePath.empty() && ServicesAudioCaptureFailed();
  if (captureFailed) {
    std::fprintf(stderr, "%s: cannot write the audio capture %s\n", program,
                 TerminalText(options.audioCapturePath.c_str(), false).c_str());
  }
  if (exitCode == 0 && (HarnessRunFailed() || captureFailed)) return 1;
  return exitCode;
}
