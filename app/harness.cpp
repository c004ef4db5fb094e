// The harness: command line, input scripts, recordings, screenshots and state snapshots.
// Depends on: libpng (shots), app/app.h, app/game_entry.h (the program's name), app/harness_dump.h,
// app/screen.h, app/services.h, platform/clock.h, platform/message.h, platform/window.h.
#include "app/harness.h"

#include <png.h>         // png_image_write_to_file
#include <sys/random.h>  // getrandom
#include <time.h>        // clock_gettime
#include <unistd.h>      // getpid
#include <cerrno>     // errno
#include <cstdio>     // FILE, fprintf
#include <cstdlib>    // strtol
#include <cctype>     // toupper
#include <cstring>    // memset
#include <sstream>

#include "app/app.h"
#include "app/game_entry.h"
#include "app/harness_dump.h"
#include "app/screen.h"
#include "app/services.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/log.h"  // TerminalText
#include "platform/message.h"
#include "platform/window.h"

namespace {
// The usage text: %1$s is the program's name.
const char* const kUsage =
    "usage: %1$s [options]\n"
    "  --help                 this text\n"
    "  --version              the version\n"
    "  --data DIR             the game folder (default: the executable's folder, else\n"
    "                         ../share/%1$s beside it)\n"
    "  --windowed             start in a window\n"
    "  --fullscreen           start full screen\n"
    "  --headless             no window: off-screen picture, silent audio, virtual clock\n"
    "  --frame-ms N           virtual clock: every frame advances the clock by N ms\n"
    "  --script FILE          drive the run with an input script (implies the virtual clock)\n"
    "  --max-frames N         quit after N frames\n"
    "  --audio-capture FILE   also write the sound device's mix to a WAV file\n"
    "  --renderer d3d|ddraw   start with that renderer\n"
    "  --record FILE          write the session's input as a script for --script\n"
    "  --seed N               seed of the first random board (default: a fresh one in a live\n"
    "                         window, the same boards every run on the virtual clock)\n";
const char* Program() { return GameRegistered().program; }

const uint32_t kLargestCount = 100000000;  // frames, milliseconds: anything sensible

// What ScriptSource still has to get through before it reads the next command. FRAMES and DRAG are
// counted down by HarnessAfterFrame, TICK is used up by HarnessBeforeFrame, and WAIT ends by the
// clock.
enum PendingKind { PENDING_NONE, PENDING_FRAMES, PENDING_WAIT, PENDING_TICK, PENDING_DRAG };

// One run's state, replaced as a whole by HarnessStart. ScriptSource sets up the pending work
// between frames, and HarnessBeforeFrame and HarnessAfterFrame settle it around the frame.
struct HarnessState {
  // A copy, because HarnessStart may put a fresh seed in it that the caller's options do not have.
  HarnessOptions options;
  // Must not change while the script runs: drag points at an element of this vector.
  std::vector<ScriptCommand> commands;
  size_t next = 0;
  bool scripted = false;
  PendingKind pending = PENDING_NONE;
  // Frames still to run before the script goes on; shared by the frames command and the steps of a
  // drag.
  uint32_t pendingFrames = 0;
  uint32_t waitStartMs = 0;
  uint32_t waitMs = 0;
  uint32_t tickMs = 0;
  const ScriptCommand* drag = nullptr;  // the drag being stepped
  uint32_t dragStep = 0;                // steps made so far
  // Set once a quit has been posted, so that the script's end, a quit command and the frame limit
  // do not post a second one.
  bool quitPosted = false;
  uint32_t frames = 0;
  uint32_t maxFrames = 0;
  FILE* record = nullptr;
};
HarnessState g_harness;

// Accepts a decimal number only when it uses up the whole text and lies within low..high. *value
// stays untouched on failure, so callers can keep a default in it.
bool ParseNumber(const std::string& text, long low, long high, long* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtol reports an overflow through errno and leaves it alone on success, so an old error would
  // otherwise refuse a good number.
  errno = 0;
  long parsed = std::strtol(text.c_str(), &end, 10);
  // The end check refuses trailing text: "12x" stops at the x.
  if (errno != 0 || end == nullptr || *end != '\0' || parsed < low || parsed > high) return false;
  *value = parsed;
  return true;
}

// A seed nobody can foresee: the system's entropy, else the clock and the process.
uint32_t FreshSeed() {
  uint32_t seed = 0;
  // GRND_NONBLOCK makes the call fail instead of holding up start-up while the system's entropy is
  // not ready; a failed or short read falls through to the clock.
  if (getrandom(&seed, sizeof seed, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof seed)) return seed;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // The multiplication binds tighter than ^ and wraps in 32 bits, which spreads the slowly
  // changing seconds over the whole word before the nanoseconds and the process id are mixed in.
  return static_cast<uint32_t>(now.tv_nsec) ^ static_cast<uint32_t>(now.tv_sec) * 2654435761u ^
         static_cast<uint32_t>(getpid());
}

// Reports a wrong command line and returns 2, which HarnessParseCommandLine passes on and AppMain
// uses as the exit code.
int BadOption(const std::string& text) {
  std::fprintf(stderr, "%s: %s\n(see %s --help)\n", Program(),
               TerminalText(text.c_str(), false).c_str(), Program());
  return 2;
}

void Post(MessageType type, int32_t x = 0, int32_t y = 0, uint32_t value = 0) {
  PlatformMessage message = {type, x, y, value};
  MessagePost(message);
}

// HarnessSetMaxFrames clears the flag again, which allows one more quit.
void PostQuitOnce() {
  if (g_harness.quitPosted) return;
  g_harness.quitPosted = true;
  MessagePostQuit(0);
}

// NOTE: the run goes on, but the exit code tells the caller that a file was not written.
bool g_runFailed = false;

// Does not stop the run: AppMain asks HarnessRunFailed at the end and turns an exit code of 0 into
// 1.
void RunFailure(const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", Program(), TerminalText(text.c_str(), false).c_str());
  g_runFailed = true;
}

// Gives the loop the next message of the script; false when a frame must run first.
bool ScriptSource(bool mayBlock) {
  HarnessState& h = g_harness;
  // Each turn settles the pending work first and then starts one command. A break in the switch
  // comes back here with the new pending state; a return of true means a message has been posted.
  for (;;) {
    if (h.pending == PENDING_FRAMES) {
      // HarnessAfterFrame counts pendingFrames down. "frames 0" has nothing to wait for and passes
      // straight on to the next command.
      if (h.pendingFrames > 0 && !mayBlock) return false;
      // Frames cannot run while the application waits: they are dropped.
      h.pending = PENDING_NONE;
    } else if (h.pending == PENDING_WAIT) {
      // The unsigned subtraction stays right when the 32-bit clock wraps: a start at 4294967290
      // and a clock at 10 give 16.
      uint32_t passed = ClockNowMs() - h.waitStartMs;
      if (passed < h.waitMs) {
        if (!mayBlock) return false;
        // While the application waits, the time passes without frames.
        ClockAdvanceVirtual(h.waitMs - passed);
      }
      h.pending = PENDING_NONE;
    } else if (h.pending == PENDING_TICK) {
      // The tick is left pending on purpose: returning false lets a frame run, and
      // HarnessBeforeFrame then advances the clock by tickMs instead of the usual frame time.
      if (!mayBlock) return false;
      ClockAdvanceVirtual(h.tickMs);
      h.pending = PENDING_NONE;
    } else if (h.pending == PENDING_DRAG) {
      // One step: the pointer moves, then a frame runs (dropped while the application waits).
      if (h.pendingFrames > 0 && !mayBlock) return false;
      // Forgets a frame that was still owed when the application began to wait, so that the next
      // step starts from a clean count.
      h.pendingFrames = 0;
      const ScriptCommand& drag = *h.drag;
      if (h.dragStep < drag.value) {
        h.dragStep += 1;
        // 64-bit, so that distance times step cannot overflow. From x 100 to 200 in 4 steps the
        // moves go to 125, 150, 175 and 200; the last step lands exactly on the target, whatever
        // the rounding before it.
        int64_t step = h.dragStep, steps = drag.value;
        Post(MSG_MOUSE_MOVE, static_cast<int32_t>(drag.x + (drag.toX - drag.x) * step / steps),
             static_cast<int32_t>(drag.y + (drag.toY - drag.y) * step / steps));
        // Holds the next step back until HarnessAfterFrame has counted a frame, so that a frame
        // sees the pointer at this position.
        h.pendingFrames = 1;
        return true;
      }
      h.pending = PENDING_NONE;
      h.drag = nullptr;
    }
    // A script without a quit command still ends the run. Once the quit is posted there is nothing
    // more to give, and false lets the loop carry on.
    if (h.next >= h.commands.size()) {
      if (h.quitPosted) return false;
      PostQuitOnce();
      return true;
    }
    // next moves on before the command is carried out, so a command that leaves work pending is
    // not started again on the next call.
    const ScriptCommand& command = h.commands[h.next++];
    switch (command.op) {
      case SCRIPT_WAIT:
        h.pending = PENDING_WAIT;
        // The wait is measured from when the command is reached, not from when the previous one
        // began.
        h.waitStartMs = ClockNowMs();
        h.waitMs = command.value;
        break;
      case SCRIPT_FRAMES:
        h.pending = PENDING_FRAMES;
        h.pendingFrames = command.value;
        break;
      case SCRIPT_TICK:
        h.pending = PENDING_TICK;
        h.tickMs = command.value;
        break;
      case SCRIPT_MOVE: Post(MSG_MOUSE_MOVE, command.x, command.y); return true;
      case SCRIPT_DRAG_STEPS:
        h.pending = PENDING_DRAG;
        // The address outlives this call because it points into h.commands, not at a local copy.
        h.drag = &command;
        h.dragStep = 0;
        // With no frame owed, the next turn of the loop posts the first step at once.
        h.pendingFrames = 0;
        break;
      case SCRIPT_DOWN: Post(MSG_LBUTTON_DOWN); return true;
      case SCRIPT_UP: Post(MSG_LBUTTON_UP); return true;
      case SCRIPT_KEY_DOWN: Post(MSG_KEY_DOWN, 0, 0, command.value); return true;
      case SCRIPT_KEY_UP: Post(MSG_KEY_UP, 0, 0, command.value); return true;
      case SCRIPT_PAD_DOWN: Post(MSG_PAD_DOWN, 0, 0, command.value); return true;
      case SCRIPT_PAD_UP: Post(MSG_PAD_UP, 0, 0, command.value); return true;
      case SCRIPT_FOCUS:
        // Losing the focus posts two messages, the capture change ahead of the deactivation;
        // gaining it posts the activation alone.
        if (command.value == 0) Post(MSG_CAPTURE_CHANGED);
        Post(MSG_ACTIVATE_APP, 0, 0, command.value);
        return true;
      case SCRIPT_MINIMISE: Post(MSG_SIZE, 0, 0, SIZE_MINIMIZED); return true;
      case SCRIPT_RESTORE: Post(MSG_SIZE, 0, 0, SIZE_RESTORED); return true;
      case SCRIPT_SHOT:
        // Written at once, without a message or a frame: the shot holds the picture last
        // presented. AppMain has already made the path absolute, since the working directory has
        // changed since launch.
        if (!HarnessWriteShot(command.path.c_str())) {
          RunFailure("script:" + std::to_string(command.line) + ": cannot write " + command.path);
        }
        break;
      case SCRIPT_DUMP:
        if (!HarnessWriteDump(command.path.c_str())) {
          RunFailure("script:" + std::to_string(command.line) + ": cannot write " + command.path);
        }
        break;
      case SCRIPT_QUIT: PostQuitOnce(); return true;
    }
  }
}

std::string FillFrame() { return std::to_string(g_harness.frames); }
std::string FillClock() { return std::to_string(ClockNowMs()); }
std::string FillFrameMs() { return std::to_string(AppFrameMs()); }
std::string FillFirstRun() { return AppSettingsGet().firstRun ? "true" : "false"; }
std::string FillWindowed() { return WindowIsWindowed() ? "true" : "false"; }
// Gives the ids in level order as a bracketed list: ids 3 and 7 become "[3, 7]", and an empty
// stack becomes "[]".
std::string FillScreens() {
  std::string out = "[";
  for (int level = 0; level < ScreenCount(); ++level) {
    if (level > 0) out += ", ";
    out += std::to_string(ScreenIdAt(level));
  }
  return out + "]";
}

// Does nothing when no recording is open, so callers need not check first.
void RecordLine(const std::string& line) {
  if (g_harness.record == nullptr) return;
  std::fputs(line.c_str(), g_harness.record);
  std::fputc('\n', g_harness.record);
}

// The name must read back through HarnessKeyCode as the same code. Letters and digits stand for
// themselves and other codes are written in decimal: the left arrow, 0x25, becomes "37".
std::string KeyName(uint32_t code) {
  if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) {
    return std::string(1, static_cast<char>(code));
  }
  char text[8];
  // NOTE: two digits at least, so that a code below 10 does not read as a digit key.
  std::snprintf(text, sizeof text, "%02u", code & 0xFF);
  return text;
}
}  // namespace

// Turns a key name of a script into its key code, in either letter case; 0 means unknown. The
// order matters: a single character is a key before it is a number, so "5" is the digit key (code
// 53) and "05" is code 5.
int HarnessKeyCode(const std::string& name) {
  std::string upper = name;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper == "ESC" || upper == "ESCAPE") return 27;
  if (upper == "LEFT") return 0x25;
  if (upper == "UP") return 0x26;
  if (upper == "RIGHT") return 0x27;
  if (upper == "DOWN") return 0x28;
  if (upper == "SPACE") return 0x20;
  if (upper == "ENTER" || upper == "RETURN") return 0x0D;
  if (upper == "TAB") return 0x09;
  if (upper == "SHIFT") return 0x10;
  if (upper == "CTRL" || upper == "CONTROL") return 0x11;
  if (upper == "ALT") return 0x12;
  if (upper.size() >= 2 && upper.size() <= 3 && upper[0] == 'F' && upper[1] >= '1' &&
      upper[1] <= '9') {
    long function;
    // F1 gives 0x70 and F12 gives 0x7B. "F13" is refused here and by the number parse below, and
    // so ends as unknown.
    if (ParseNumber(upper.substr(1), 1, 12, &function)) return 0x6F + static_cast<int>(function);
  }
  if (upper.size() == 3 && upper.compare(0, 2, "KP") == 0 && upper[2] >= '0' && upper[2] <= '9') {
    // The keypad digits follow one another from 0x60, so "KP7" gives 0x67.
    return 0x60 + (upper[2] - '0');
  }
  if (upper.size() == 1) {
    char c = upper[0];
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    return 0;
  }
  long code;
  // The fallback for keys without a name, and the way recorded codes come back. Base 10 matters:
  // "08" is code 8, where an octal reading would fail.
  if (ParseNumber(upper, 1, 255, &code)) return static_cast<int>(code);
  return 0;
}

// Fills *options and returns -1 when the run should go on, or else the exit code: 0 after --help
// or --version, 2 for a wrong option. The first of these to turn up ends the parse, and later
// arguments are not looked at.
int HarnessParseCommandLine(int argc, char** argv, HarnessOptions* options) {
  bool frameMsGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    // Takes the argument after the option and moves i past it, so that the loop does not read it
    // as an option. It takes whatever stands there: "--data --windowed" names a folder called
    // "--windowed".
    auto value = [&](std::string* out) -> bool {
      if (i + 1 >= argc) return false;
      *out = argv[++i];
      return true;
    };
    std::string argument;
    long number;
    if (option == "--help") {
      // The numbered %1$s lets one argument fill every place of the name in the text.
      std::printf(kUsage, Program());
      // Printed through "%s", because a percent sign in the game's text must not be read as a
      // format.
      if (GameRegistered().usageMore != nullptr) std::printf("%s", GameRegistered().usageMore);
      return 0;
    } else if (option == "--version") {
      std::printf("%s %s (Vexel engine)\n", Program(), GameRegistered().version);
      return 0;
    } else if (option == "--data") {
      if (!value(&options->dataFolder) || options->dataFolder.empty()) {
        return BadOption("--data needs a folder");
      }
    } else if (option == "--windowed") {
      // AppStartup lets a value of 0 or more replace the saved setting; the same goes for
      // direct3d.
      options->windowed = 1;
    } else if (option == "--fullscreen") {
      options->windowed = 0;
    } else if (option == "--headless") {
      options->headless = true;
    } else if (option == "--frame-ms") {
      if (!value(&argument) || !ParseNumber(argument, 1, 60000, &number)) {
        return BadOption("--frame-ms needs a number of milliseconds from 1 to 60000");
      }
      options->frameMs = static_cast<uint32_t>(number);
      frameMsGiven = true;
    } else if (option == "--script") {
      if (!value(&options->scriptPath) || options->scriptPath.empty()) {
        return BadOption("--script needs a file");
      }
    } else if (option == "--max-frames") {
      if (!value(&argument) || !ParseNumber(argument, 1, kLargestCount, &number)) {
        return BadOption("--max-frames needs a number of frames from 1 to 100000000");
      }
      options->maxFrames = static_cast<uint32_t>(number);
    } else if (option == "--audio-capture") {
      if (!value(&options->audioCapturePath) || options->audioCapturePath.empty()) {
        return BadOption("--audio-capture needs a WAV file");
      }
    } else if (option == "--renderer") {
      if (!value(&argument)) return BadOption("--renderer needs d3d or ddraw");
      if (argument == "d3d") {
        options->direct3d = 1;
      } else if (argument == "ddraw") {
        options->direct3d = 0;
      } else {
        return BadOption("--renderer needs d3d or ddraw, not '" + argument + "'");
      }
    } else if (option == "--record") {
      if (!value(&options->recordPath) || options->recordPath.empty()) {
        return BadOption("--record needs a file");
      }
    } else if (option == "--seed") {
      if (!value(&argument) || !ParseNumber(argument, 0, 4294967295L, &number)) {
        return BadOption("--seed needs a number from 0 to 4294967295");
      }
      options->seedGiven = true;
      options->seed = static_cast<uint32_t>(number);
    } else {
      return BadOption("unknown option '" + option + "'");
    }
  }
  // Checked after the loop, so that the two options are refused together in either order.
  if (!options->recordPath.empty() && !options->scriptPath.empty()) {
    return BadOption("--record records a live session: it cannot go with --script");
  }
  // --max-frames and --record alone do not bring in the virtual clock: such a run stays on the
  // real one.
  options->virtualClock = options->headless || !options->scriptPath.empty() || frameMsGiven;
  return -1;
}

// Turns the text into a flat list of simple commands; click, drag, key and pad each become
// several. On a mistake it returns false with the line number in *error, and *commands keeps what
// the earlier lines gave, so the list is of use only after true.
bool HarnessParseScript(const std::string& text, uint32_t frameMs,
                        std::vector<ScriptCommand>* commands, std::string* error) {
  commands->clear();
  // A byte-order mark that an editor may put in front of the first line is no command.
  size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  std::istringstream lines(text.substr(start));
  std::string line;
  int lineNumber = 0;
  // Returns false so that a mistake can be reported and the parse left in one return statement.
  auto fail = [&](const std::string& what) {
    *error = "script:" + std::to_string(lineNumber) + ": " + what;
    return false;
  };
  // The two zeros at the end are toX and toY and the empty string is the path; commands that need
  // them fill them in through commands->back().
  auto add = [&](ScriptOp op, int32_t x = 0, int32_t y = 0, uint32_t value = 0) {
    commands->push_back({op, x, y, value, std::string(), lineNumber, 0, 0});
  };
  while (std::getline(lines, line)) {
    // Counted before blank and comment lines are skipped, so that messages give the line as an
    // editor shows it.
    ++lineNumber;
    // A # starts a comment anywhere in the line, and words are split at white space, so a file
    // name in a script can hold neither. The same splitting drops the carriage return of a CRLF
    // line end.
    size_t comment = line.find('#');
    if (comment != std::string::npos) line.erase(comment);
    std::istringstream words(line);
    std::vector<std::string> word;
    for (std::string item; words >> item;) word.push_back(item);
    if (word.empty()) continue;
    const std::string& name = word[0];
    size_t arguments = word.size() - 1;
    long n[5] = {0, 0, 0, 0, 0};
    // Fills n from the words after the name. The caller checks the argument count first, since
    // word[1 + i] is read without a test, and count must not exceed the five places of n.
    auto numbers = [&](size_t count, long low, long high) {
      for (size_t i = 0; i < count; ++i) {
        if (!ParseNumber(word[1 + i], low, high, &n[i])) return false;
      }
      return true;
    };
    auto wrongArguments = [&](const char* usage) {
      return fail("'" + name + "' takes " + usage);
    };
    const long kLow = -32768, kHigh = 65535;  // pointer positions travel as 16-bit values
    if (name == "wait" || name == "frames" || name == "tick") {
      if (arguments != 1) {
        return wrongArguments(name == "frames" ? "N (frames)" : "MS (milliseconds)");
      }
      if (!numbers(1, 0, kLargestCount)) {
        return fail("bad number '" + word[1] + "'");
      }
      ScriptOp op = name == "wait" ? SCRIPT_WAIT : name == "frames" ? SCRIPT_FRAMES : SCRIPT_TICK;
      add(op, 0, 0, static_cast<uint32_t>(n[0]));
    } else if (name == "move") {
      if (arguments != 2) return wrongArguments("X Y");
      if (!numbers(2, kLow, kHigh)) return fail("bad coordinates");
      add(SCRIPT_MOVE, n[0], n[1]);
    } else if (name == "down" || name == "up") {
      if (arguments != 0) return wrongArguments("no arguments");
      add(name == "down" ? SCRIPT_DOWN : SCRIPT_UP);
    } else if (name == "click") {
      if (arguments != 2) return wrongArguments("X Y");
      if (!numbers(2, kLow, kHigh)) return fail("bad coordinates");
      add(SCRIPT_MOVE, n[0], n[1]);
      add(SCRIPT_DOWN);
      // The frame between down and up is needed: the loop takes waiting messages before it runs a
      // frame, and FrameUpdate reads the button state once, so without it the press would be over
      // before a frame saw it.
      add(SCRIPT_FRAMES, 0, 0, 1);
      add(SCRIPT_UP);
      add(SCRIPT_FRAMES, 0, 0, 1);
    } else if (name == "drag") {
      if (arguments != 4 && arguments != 5) return wrongArguments("X1 Y1 X2 Y2 [MS]");
      if (!numbers(4, kLow, kHigh)) return fail("bad coordinates");
      long durationMs = 200;
      if (arguments == 5 && !ParseNumber(word[5], 0, kLargestCount, &durationMs)) {
        return fail("bad duration '" + word[5] + "'");
      }
      if (durationMs > static_cast<long>(kScriptLongestDragMs)) {
        // word[5] exists only when a duration was given, so the default of 200 must itself stay
        // within the limit.
        return fail("drag duration " + word[5] + " ms is longer than the limit of " +
                    std::to_string(kScriptLongestDragMs) + " ms");
      }
      add(SCRIPT_MOVE, n[0], n[1]);
      add(SCRIPT_DOWN);
      add(SCRIPT_FRAMES, 0, 0, 1);
      // Rounded up, one step to a frame: 200 ms at 16 ms a frame is 215 / 16 = 13 steps. A
      // duration of 0 gives 0 and is raised to 1, or the pointer would never move to the target.
      // frameMs must not be 0.
      long steps = (durationMs + frameMs - 1) / frameMs;
      if (steps < 1) steps = 1;
      add(SCRIPT_DRAG_STEPS, n[0], n[1], static_cast<uint32_t>(steps));
      commands->back().toX = static_cast<int32_t>(n[2]);
      commands->back().toY = static_cast<int32_t>(n[3]);
      // One more frame at the target before the release, besides the one that follows the last
      // step.
      add(SCRIPT_FRAMES, 0, 0, 1);
      add(SCRIPT_UP);
      add(SCRIPT_FRAMES, 0, 0, 1);
    } else if (name == "key" || name == "keydown" || name == "keyup") {
      if (arguments != 1) return wrongArguments("a key name");
      int code = HarnessKeyCode(word[1]);
      if (code == 0) return fail("unknown key '" + word[1] + "'");
      // "key" passes all four tests and gives down, frame, up, frame. "keydown" and "keyup" give
      // their one message and no frame, so a script can hold several keys at once.
      if (name != "keyup") add(SCRIPT_KEY_DOWN, 0, 0, code);
      if (name == "key") add(SCRIPT_FRAMES, 0, 0, 1);
      if (name != "keydown") add(SCRIPT_KEY_UP, 0, 0, code);
      if (name == "key") add(SCRIPT_FRAMES, 0, 0, 1);
    } else if (name == "pad" || name == "paddown" || name == "padup") {
      if (arguments != 1) return wrongArguments("a pad button (a, b, start, up, down, left, right)");
      int button = PadButtonFromName(word[1].c_str());
      if (button < 0) return fail("unknown pad button '" + word[1] + "'");
      // The sign was tested above, so the conversion to unsigned keeps the number.
      uint32_t value = static_cast<uint32_t>(button);
      if (name != "padup") add(SCRIPT_PAD_DOWN, 0, 0, value);
      if (name == "pad") add(SCRIPT_FRAMES, 0, 0, 1);
      if (name != "paddown") add(SCRIPT_PAD_UP, 0, 0, value);
      if (name == "pad") add(SCRIPT_FRAMES, 0, 0, 1);
    } else if (name == "focus") {
      if (arguments != 1 || (word[1] != "on" && word[1] != "off")) {
        return wrongArguments("on or off");
      }
      add(SCRIPT_FOCUS, 0, 0, word[1] == "on" ? 1 : 0);
    } else if (name == "minimise" || name == "restore") {
      if (arguments != 0) return wrongArguments("no arguments");
      add(name == "minimise" ? SCRIPT_MINIMISE : SCRIPT_RESTORE);
    } else if (name == "shot" || name == "dump") {
      if (arguments != 1) return wrongArguments("a file name");
      add(name == "shot" ? SCRIPT_SHOT : SCRIPT_DUMP);
      commands->back().path = word[1];
    } else if (name == "quit") {
      if (arguments != 0) return wrongArguments("no arguments");
      add(SCRIPT_QUIT);
    } else {
      return fail("unknown command '" + name + "'");
    }
  }
  // An empty script is valid: ScriptSource finds no command and posts the quit at its first call.
  return true;
}

// Runs before AppStartup, so that the clock, the message source and the seed are in place when
// start-up first uses them. The commands must already carry absolute paths.
void HarnessStart(const HarnessOptions& options, const std::vector<ScriptCommand>& commands) {
  g_harness = HarnessState();
  // Cleared before the recording is opened, because a failure to open it sets the flag.
  g_runFailed = false;
  g_harness.options = options;
  g_harness.commands = commands;
  // NOTE: a live run's random boards are new every run; a recording names the seed, so that its
  // replay (on the virtual clock, which would keep the start-up seeding) plays the same boards.
  if (!options.seedGiven && !options.virtualClock) {
    g_harness.options.seedGiven = true;
    g_harness.options.seed = FreshSeed();
  }
  g_harness.scripted = !options.scriptPath.empty();
  g_harness.maxFrames = options.maxFrames;
  if (options.virtualClock) ClockUseVirtual(0);
  // A live run has no source, which also takes away one left by an earlier run.
  MessageSetSource(g_harness.scripted ? ScriptSource : nullptr);
  WindowSetScripted(g_harness.scripted);
  if (!options.recordPath.empty()) {
    g_harness.record = std::fopen(options.recordPath.c_str(), "w");
    if (g_harness.record == nullptr) {
      std::fprintf(stderr, "%s: cannot write the recording %s\n", Program(),
                   TerminalText(options.recordPath.c_str(), false).c_str());
      g_runFailed = true;
    } else {
      // Starts with #, so the script parser skips it on replay; the seed in it has to be given by
      // hand with --seed.
      RecordLine(std::string("# input recorded by ") + Program() + " --record; replay with --script" +
                 " and --seed " + std::to_string(g_harness.options.seed));
    }
  }
  DumpRegisterSection("frame", FillFrame);
  DumpRegisterSection("clock_ms", FillClock);
  DumpRegisterSection("frame_ms", FillFrameMs);
  DumpRegisterSection("first_run", FillFirstRun);
  DumpRegisterSection("windowed", FillWindowed);
  DumpRegisterSection("screens", FillScreens);
}

// Closes the recording and takes the script source away. The failure flag is kept, because AppMain
// reads it after this call.
void HarnessStop() {
  if (g_harness.record != nullptr) {
    // Makes the replay end where the session did. It has to be written before the file is closed.
    RecordLine("quit");
    std::fclose(g_harness.record);
  }
  g_harness.record = nullptr;
  MessageSetSource(nullptr);
  WindowSetScripted(false);
}

bool HarnessRunFailed() { return g_runFailed; }

bool HarnessRandomSeed(uint32_t* seed) {
  // Written even when the result is false; the number then means nothing to the caller. A null
  // pointer just asks whether there is a seed.
  if (seed) *seed = g_harness.options.seed;
  return g_harness.options.seedGiven;
}

// The main loop calls this before it reads the clock, so the advance made here becomes the frame's
// delta. On the real clock it does nothing.
void HarnessBeforeFrame() {
  if (!ClockIsVirtual()) return;
  if (g_harness.pending == PENDING_TICK) {
    ClockAdvanceVirtual(g_harness.tickMs);
    g_harness.pending = PENDING_NONE;
    g_harness.pendingFrames = 0;
    return;
  }
  ClockAdvanceVirtual(g_harness.options.frameMs);
}

// Called once the frame is drawn; this is what lets a pending frames command or drag step in
// ScriptSource go on.
void HarnessAfterFrame() {
  g_harness.frames += 1;
  if ((g_harness.pending == PENDING_FRAMES || g_harness.pending == PENDING_DRAG) &&
      g_harness.pendingFrames > 0) {
    g_harness.pendingFrames -= 1;
  }
  // A limit of 0 means none. The quit is only posted here; the loop ends when it takes that
  // message.
  if (g_harness.maxFrames != 0 && g_harness.frames >= g_harness.maxFrames) PostQuitOnce();
}

// The count of frames is not reset: the limit is measured from HarnessStart. With 100 frames run,
// a limit of 50 quits after the next one, and 150 allows 50 more.
void HarnessSetMaxFrames(uint32_t maxFrames) {
  g_harness.maxFrames = maxFrames;
  g_harness.quitPosted = false;
}

// Writes a message as the script line that posts it again on replay. The loop calls this before
// WindowProcedure, so the lines stand in the order in which the messages were taken.
void HarnessOnMessage(int type, int32_t x, int32_t y, uint32_t value) {
  if (g_harness.record == nullptr) return;
  switch (type) {
    case MSG_MOUSE_MOVE: RecordLine("move " + std::to_string(x) + " " + std::to_string(y)); break;
    case MSG_LBUTTON_DOWN:
    // Scripts have no double-click command, so the second press is recorded as an ordinary one.
    case MSG_LBUTTON_DBLCLK: RecordLine("down"); break;
    case MSG_LBUTTON_UP: RecordLine("up"); break;
    case MSG_KEY_DOWN: RecordLine("keydown " + KeyName(value)); break;
    case MSG_KEY_UP: RecordLine("keyup " + KeyName(value)); break;
    case MSG_PAD_DOWN: RecordLine(std::string("paddown ") + PadButtonName(static_cast<int>(value))); break;
    case MSG_PAD_UP: RecordLine(std::string("padup ") + PadButtonName(static_cast<int>(value))); break;
    case MSG_ACTIVATE_APP: RecordLine(value != 0 ? "focus on" : "focus off"); break;
    case MSG_SIZE:
      // Other size changes have no script command and are left out.
      if (value == SIZE_MINIMIZED) RecordLine("minimise");
      if (value == SIZE_RESTORED) RecordLine("restore");
      break;
    default: break;
  }
}

// Records how long the loop was blocked while inactive or minimised. The loop calls it before
// taking the message that ended the block, so the wait line stands ahead of that message's line.
void HarnessOnIdle(uint32_t blockedMs) {
  if (blockedMs > 0) RecordLine("wait " + std::to_string(blockedMs));
}

// Called every frame: the line is only built when input is being recorded.
void HarnessOnFrameDelta(uint32_t deltaMs) {
  if (g_harness.record == nullptr) return;
  // Written after the frame's messages and before its update. On replay the tick holds the script
  // until a frame has run with this same delta.
  RecordLine("tick " + std::to_string(deltaMs));
}

bool HarnessWriteShot(const char* path) {
  const uint32_t* pixels = ServicesPresentedPixels();
  // Filled with zeros, so that a shot taken before there is a picture is written as plain black.
  std::vector<uint8_t> rgb(static_cast<size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT * 3, 0);
  if (pixels != nullptr) {
    for (size_t i = 0; i < static_cast<size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT; ++i) {
      // A pixel holds red, green and blue from bit 16 downwards, and the casts cut off the rest:
      // 0x00FF8040 gives 255, 128, 64.
      rgb[i * 3 + 0] = static_cast<uint8_t>(pixels[i] >> 16);
      rgb[i * 3 + 1] = static_cast<uint8_t>(pixels[i] >> 8);
      rgb[i * 3 + 2] = static_cast<uint8_t>(pixels[i]);
    }
  }
  png_image png;
  // libpng wants the structure zeroed and its version set before the first call.
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = SCREEN_WIDTH;
  png.height = SCREEN_HEIGHT;
  png.format = PNG_FORMAT_RGB;
  std::string fixed = FilePath(path);
  // The second 0 is the row stride, which tells libpng that the rows are packed without padding,
  // as rgb is. The result is 0 on failure.
  bool ok = png_image_write_to_file(&png, fixed.c_str(), 0, rgb.data(), 0, nullptr) != 0;
  png_image_free(&png);
  return ok;
}

// Gathers the text of the registered sections before the file is touched, then hands it to the
// atomic write. False means it was not written, which ScriptSource reports through RunFailure.
bool HarnessWriteDump(const char* path) {
  std::string text = DumpWriteAll();
  std::string fixed = FilePath(path);
  return FileWriteAtomic(fixed.c_str(), text.data(), text.size());
}
