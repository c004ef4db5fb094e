// The harness: the command line, input scripts that drive whole frames of the real main loop
// under the virtual clock, recordings of live input, screenshots (`shot`) and state snapshots
// (`dump`). Scripts feed the message queue (platform/message.h) as its message source.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/engine.h"  // HarnessRandomSeed

struct HarnessOptions {
  std::string dataFolder;       // empty: the executable's folder
  int windowed = -1;            // -1: the saved choice, 0 full screen, 1 windowed
  int direct3d = -1;            // -1: the saved choice, 0 DirectDraw-style, 1 Direct3D-style
  bool headless = false;
  bool virtualClock = false;
  uint32_t frameMs = 16;        // virtual clock step
  uint32_t maxFrames = 0;       // 0: no limit
  std::string scriptPath;
  std::string audioCapturePath;
  std::string recordPath;
  // The seed of the first random game (--seed). Without it a run on the virtual clock keeps the
  // generator's start-up seeding, and a live run draws a fresh seed at its start (HarnessStart).
  bool seedGiven = false;
  uint32_t seed = 0;
};

// One command of an input script, compound commands already split into these.
enum ScriptOp {
  SCRIPT_WAIT,       // value: milliseconds
  SCRIPT_FRAMES,     // value: frames
  SCRIPT_TICK,       // value: milliseconds of one frame
  SCRIPT_MOVE,       // x, y
  SCRIPT_DRAG_STEPS, // from (x, y) to (toX, toY) in value one-frame steps, expanded as it runs
  SCRIPT_DOWN,
  SCRIPT_UP,
  SCRIPT_KEY_DOWN,   // value: virtual-key code
  SCRIPT_KEY_UP,
  SCRIPT_PAD_DOWN,   // value: gamepad button (PadButton)
  SCRIPT_PAD_UP,
  SCRIPT_FOCUS,      // value: 1 on, 0 off
  SCRIPT_MINIMISE,
  SCRIPT_RESTORE,
  SCRIPT_SHOT,       // path
  SCRIPT_DUMP,       // path
  SCRIPT_QUIT,
};

struct ScriptCommand {
  ScriptOp op;
  int32_t x;
  int32_t y;
  uint32_t value;
  std::string path;
  int line;
  int32_t toX = 0;   // SCRIPT_DRAG_STEPS only
  int32_t toY = 0;
};

// The longest `drag` a script may ask for: its steps are made one frame at a time as it runs.
constexpr uint32_t kScriptLongestDragMs = 600000;

// Parses the command line. Returns -1 to go on, otherwise the exit code to end with at once
// (0 after --help or --version, 2 after a bad option, with the message on stderr).
int HarnessParseCommandLine(int argc, char** argv, HarnessOptions* options);
// Parses a whole script, every line checked before anything runs; the commands stay about as
// many as the lines (a drag's steps are made as it runs). False with "script:LINE: what is wrong"
// in error.
bool HarnessParseScript(const std::string& text, uint32_t frameMs,
                        std::vector<ScriptCommand>* commands, std::string* error);
// A key name of a script: ESC, KP0..KP9, a letter, a digit, a decimal code; 0 when unknown.
int HarnessKeyCode(const std::string& name);

// Start-up: takes the options (script already parsed), sets the virtual clock, the message
// source, the recording and the dump fields of the frame.
void HarnessStart(const HarnessOptions& options, const std::vector<ScriptCommand>& commands);
void HarnessStop();               // closes the recording
void HarnessBeforeFrame();        // advances the virtual clock by this frame's milliseconds
void HarnessAfterFrame();         // counts the frame; the frame limit; script frame counts
void HarnessOnMessage(int type, int32_t x, int32_t y, uint32_t value); // recording
void HarnessOnIdle(uint32_t blockedMs);                 // recording: time spent blocked
void HarnessOnFrameDelta(uint32_t deltaMs);             // recording: one frame's delta
void HarnessSetMaxFrames(uint32_t maxFrames);           // absolute frame count; 0 = none
bool HarnessRunFailed();          // a shot, dump or recording could not be written
// HarnessRandomSeed: in app/engine.h, for the game.

bool HarnessWriteShot(const char* path);   // PNG of the picture last presented
bool HarnessWriteDump(const char* path);   // the state snapshot as JSON
