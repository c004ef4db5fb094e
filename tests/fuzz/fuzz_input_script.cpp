// libFuzzer target: input scripts parsed whole, then run through the harness's message source
// for up to 3000 turns (messages taken, frames counted). Shots and dumps are left out: their
// file names come from the input.
#include <vector>

#include "app/harness.h"
#include "platform/message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint32_t frameMs = size > 0 ? 1 + data[0] % 40 : 16;
  std::vector<ScriptCommand> commands;
  std::string error;
  std::string text(reinterpret_cast<const char*>(data), size);
  bool parsed = HarnessParseScript(text, frameMs, &commands, &error);
  if (!parsed) {
    if (error.compare(0, 7, "script:") != 0) __builtin_trap();
    return 0;
  }
  // Each line gives a handful of commands, however long its drags.
  size_t lines = 1;
  for (char c : text) lines += c == '\n';
  if (commands.size() > lines * 8) __builtin_trap();
  std::vector<ScriptCommand> runnable;
  for (const ScriptCommand& command : commands) {
    if (command.op != SCRIPT_SHOT && command.op != SCRIPT_DUMP) runnable.push_back(command);
  }
  HarnessOptions options;
  options.scriptPath = "fuzzed.txt";
  options.virtualClock = true;
  options.frameMs = frameMs;
  MessageClear();
  HarnessStart(options, runnable);
  for (int turn = 0; turn < 3000; ++turn) {
    PlatformMessage message;
    if (MessageTake(&message)) {
      if (message.type == MSG_QUIT) break;
      continue;
    }
    HarnessBeforeFrame();
    HarnessAfterFrame();
  }
  HarnessStop();
  MessageClear();
  return 0;
}
