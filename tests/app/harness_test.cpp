// The harness: command-line options and their errors, input scripts with their compound
// commands and line-numbered errors, key names, and the snapshot's field order.
#include "app/harness.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>

#include "app/harness_dump.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/message.h"

namespace {
// Runs the parser on the given words as if typed after the program name. Going by the cases below,
// -1 means the options were accepted, 0 that a request such as --help was answered, and 2 that the
// command line was wrong.
int Parse(std::vector<std::string> words, HarnessOptions* options) {
  words.insert(words.begin(), "tumbrix2");
  std::vector<char*> argv;
  // The pointers are taken only after the program name is inserted, since the insert moves the
  // strings and would leave earlier pointers stale. They stay good for the call because words
  // lives until the return.
  for (std::string& word : words) argv.push_back(&word[0]);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int result = HarnessParseCommandLine(static_cast<int>(argv.size()), argv.data(), options);
  // The captured text is dropped, but it has to be fetched: that ends the capture, and googletest
  // allows only one capture of a stream at a time.
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  return result;
}

TEST(HarnessCommandLine, OptionsAndTheirErrors) {
  struct Case {
    std::vector<std::string> words;
    int result;
  } cases[] = {
      {{}, -1},
      {{"--help"}, 0},
      {{"--version"}, 0},
      {{"--headless", "--max-frames", "10", "--frame-ms", "20", "--renderer", "ddraw"}, -1},
      {{"--bogus"}, 2},
      {{"--frame-ms"}, 2},
      {{"--frame-ms", "0"}, 2},
      {{"--frame-ms", "12x"}, 2},
      {{"--max-frames", "-3"}, 2},
      {{"--renderer", "opengl"}, 2},
      {{"--data"}, 2},
      {{"--script", "a.txt", "--record", "b.txt"}, 2},
  };
  for (const Case& c : cases) {
    // Fresh options for each case, so nothing set by an earlier command line carries over.
    HarnessOptions options;
    std::string line;
    for (const std::string& word : c.words) line += word + " ";
    EXPECT_EQ(Parse(c.words, &options), c.result) << line;
  }
}

TEST(HarnessCommandLine, VirtualClockAndOverrides) {
  // One set of options for each way to the virtual clock: --headless, --script and --frame-ms each
  // turn it on by themselves, while --windowed alone leaves it off. Without --frame-ms a frame is
  // 16 ms.
  HarnessOptions plain, headless, scripted, framed;
  ASSERT_EQ(Parse({"--windowed"}, &plain), -1);
  EXPECT_FALSE(plain.virtualClock);
  EXPECT_EQ(plain.windowed, 1);
  ASSERT_EQ(Parse({"--headless", "--fullscreen", "--renderer", "d3d"}, &headless), -1);
  EXPECT_TRUE(headless.virtualClock);
  EXPECT_EQ(headless.frameMs, 16u);
  EXPECT_EQ(headless.windowed, 0);
  EXPECT_EQ(headless.direct3d, 1);
  ASSERT_EQ(Parse({"--script", "s.txt"}, &scripted), -1);
  EXPECT_TRUE(scripted.virtualClock);
  ASSERT_EQ(Parse({"--frame-ms", "33"}, &framed), -1);
  EXPECT_TRUE(framed.virtualClock);
  EXPECT_EQ(framed.frameMs, 33u);
}

// Reduces commands to their kinds, so a whole expansion can be compared at once and arguments
// checked apart.
std::vector<ScriptOp> Ops(const std::vector<ScriptCommand>& commands) {
  std::vector<ScriptOp> ops;
  for (const ScriptCommand& command : commands) ops.push_back(command.op);
  return ops;
}

TEST(HarnessScript, CompoundCommandsRunWholeFrames) {
  std::vector<ScriptCommand> commands;
  std::string error;
  // Comments, blank lines, a byte-order mark and CRLF line ends are all allowed.
  ASSERT_TRUE(HarnessParseScript("\xEF\xBB\xBF# a comment\r\n\n  click 10 20  # trailing\r\n"
                                 "key ESC\r\n",
                                 16, &commands, &error))
      << error;
  // A click becomes move, down, frames, up, frames, and a key becomes down, frames, up, frames.
  // The frames between press and release let the game see the button or key held.
  EXPECT_EQ(Ops(commands),
            (std::vector<ScriptOp>{SCRIPT_MOVE, SCRIPT_DOWN, SCRIPT_FRAMES, SCRIPT_UP,
                                   SCRIPT_FRAMES, SCRIPT_KEY_DOWN, SCRIPT_FRAMES, SCRIPT_KEY_UP,
                                   SCRIPT_FRAMES}));
  EXPECT_EQ(commands[0].x, 10);
  EXPECT_EQ(commands[0].y, 20);
  EXPECT_EQ(commands[0].line, 3);
  // The click takes up indexes 0 to 4, so index 5 is the key press; ESC is code 27.
  EXPECT_EQ(commands[5].value, 27u);

  // The virtual gamepad: a press of one frame, and each half on its own.
  ASSERT_TRUE(HarnessParseScript("pad a\npaddown UP\npadup start\n", 16, &commands, &error)) << error;
  // The vector still held the nine commands of the first script, so this match also shows that
  // parsing replaces its contents. Button names are taken in either case.
  EXPECT_EQ(Ops(commands), (std::vector<ScriptOp>{SCRIPT_PAD_DOWN, SCRIPT_FRAMES, SCRIPT_PAD_UP,
                                                  SCRIPT_FRAMES, SCRIPT_PAD_DOWN, SCRIPT_PAD_UP}));
  EXPECT_EQ(commands[0].value, static_cast<uint32_t>(PAD_A));
  EXPECT_EQ(commands[4].value, static_cast<uint32_t>(PAD_UP));
  EXPECT_EQ(commands[5].value, static_cast<uint32_t>(PAD_START));

}

// Runs parsed commands through the harness's message source without a game: every message the
// script posts and every frame it asks for, as one line each.
std::string RunScript(const std::vector<ScriptCommand>& commands) {
  HarnessOptions options;
  options.scriptPath = "script.txt";
  options.virtualClock = true;
  // Drops messages left by earlier tests, which would otherwise show up at the head of the trace.
  MessageClear();
  HarnessStart(options, commands);
  std::string trace;
  // The limit on turns makes a script that never reaches its quit message fail on its trace
  // instead of hanging the test.
  for (int turn = 0; turn < 100000; ++turn) {
    PlatformMessage message;
    if (MessageTake(&message)) {
      // The drag script has no quit line, so the message that ends this loop comes from the
      // harness when the commands run out.
      if (message.type == MSG_QUIT) break;
      if (message.type == MSG_MOUSE_MOVE) {
        trace += "move " + std::to_string(message.x) + " " + std::to_string(message.y) + "\n";
      } else if (message.type == MSG_LBUTTON_DOWN) {
        trace += "down\n";
      } else if (message.type == MSG_LBUTTON_UP) {
        trace += "up\n";
      }
      // Goes back for the next message, so a frame runs only once the queue has nothing more to
      // give. This is what puts a step's move ahead of its frame in the trace.
      continue;
    }
    // A game's own frame would run between these two calls; here the trace line takes its place.
    HarnessBeforeFrame();
    HarnessAfterFrame();
    trace += "frame\n";
  }
  HarnessStop();
  return trace;
}

TEST(HarnessScript, DragStepsAreMadeAsTheyRun) {
  std::vector<ScriptCommand> commands;
  std::string error;
  // A drag of 100 ms at 16 ms frames moves in 7 one-frame steps and ends on its target.
  ASSERT_TRUE(HarnessParseScript("drag 0 0 70 -14 100", 16, &commands, &error)) << error;
  // 100 / 16 is 6.25, rounded up to 7 steps, each 70 / 7 = 10 across and -14 / 7 = -2 down. One
  // frame passes after the press before the first step, and one more on the target before the
  // release.
  EXPECT_EQ(RunScript(commands),
            "move 0 0\ndown\nframe\n"
            "move 10 -2\nframe\nmove 20 -4\nframe\nmove 30 -6\nframe\nmove 40 -8\nframe\n"
            "move 50 -10\nframe\nmove 60 -12\nframe\nmove 70 -14\nframe\n"
            "frame\nup\nframe\n");

  // Long drags stay a handful of commands each however many frames they will run: 200 drags of
  // 100 s at 1 ms frames once took gigabytes before the first line was even checked.
  std::string text;
  for (int i = 0; i < 200; ++i) text += "drag 0 0 799 599 100000\n";
  ASSERT_TRUE(HarnessParseScript(text, 1, &commands, &error)) << error;
  // Each drag lasts 100000 frames here, so storing its steps singly would take millions of
  // commands; the bound allows 8 a drag.
  EXPECT_LE(commands.size(), 200u * 8);
  // The bad line follows 200 good ones, so it is number 201 and is reached only after all the
  // drags have been parsed.
  EXPECT_FALSE(HarnessParseScript(text + "bogus\n", 1, &commands, &error));
  EXPECT_EQ(error, "script:201: unknown command 'bogus'");
}

TEST(HarnessScript, BadLinesNameTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"wait 10\nbogus 1\n", "script:2: unknown command 'bogus'"},
      {"move 10\n", "script:1: 'move' takes X Y"},
      {"move a b\n", "script:1: bad coordinates"},
      {"\n\nwait -5\n", "script:3: bad number '-5'"},
      {"key F13X\n", "script:1: unknown key 'F13X'"},
      {"pad z\n", "script:1: unknown pad button 'z'"},
      {"wait 1\npaddown\n", "script:2: 'paddown' takes a pad button (a, b, start, up, down, left, right)"},
      {"focus maybe\n", "script:1: 'focus' takes on or off"},
      {"shot\n", "script:1: 'shot' takes a file name"},
      {"quit now\n", "script:1: 'quit' takes no arguments"},
      {"drag 1 2 3 4 x\n", "script:1: bad duration 'x'"},
      {"drag 0 0 799 599 100000000\nbogus\n",
       "script:1: drag duration 100000000 ms is longer than the limit of 600000 ms"},
  };
  for (const Case& c : cases) {
    std::vector<ScriptCommand> commands;
    std::string error;
    EXPECT_FALSE(HarnessParseScript(c.text, 16, &commands, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(HarnessScript, KeyNames) {
  struct Case {
    const char* name;
    int code;
  } cases[] = {{"ESC", 27}, {"esc", 27}, {"C", 'C'},  {"c", 'C'},   {"KP2", 0x62},
               {"KP8", 0x68}, {"7", '7'}, {"65", 65}, {"08", 8},    {"255", 255},
               {"256", 0},  {"0", '0'},   {"KP", 0},  {"F1X", 0},   {"", 0},
               {"TAB", 9},  {"shift", 0x10}, {"SPACE", 0x20}, {"ENTER", 0x0D}, {"LEFT", 0x25}};
  // A single digit is the character key, so "7" gives 55, while longer numbers are codes: "65"
  // gives 65 and "08" gives 8. Names ignore case. 0 stands for no such key, which covers 256, as
  // codes end at 255.
  for (const Case& c : cases) EXPECT_EQ(HarnessKeyCode(c.name), c.code) << c.name;
}

std::string FillOne() { return "1"; }
std::string FillTrue() { return "true"; }
std::string FillEmpty() { return ""; }

// Sections are registered out of order on purpose, so the order in the dump cannot come from
// registration. The unknown name zz_extra has to follow the known ones.
TEST(HarnessDump, FieldsKeepTheDocumentedOrder) {
  DumpRegisterSection("zz_extra", FillOne);
  DumpRegisterSection("progress", FillOne);
  DumpRegisterSection("screens", FillOne);
  DumpRegisterSection("first_run", FillTrue);
  DumpRegisterSection("frame", FillOne);
  DumpRegisterSection("music", FillEmpty);  // a field with nothing to say is left out
  std::string dump = DumpWriteAll();
  size_t frame = dump.find("\"frame\""), firstRun = dump.find("\"first_run\""),
         screens = dump.find("\"screens\""), progress = dump.find("\"progress\""),
         extra = dump.find("\"zz_extra\"");
  // npos is the largest size_t, so a missing zz_extra would pass the last comparison below; hence
  // this check. Any of the other four, if missing, fails its own less-than.
  ASSERT_NE(extra, std::string::npos);
  EXPECT_LT(frame, firstRun);
  EXPECT_LT(firstRun, screens);
  EXPECT_LT(screens, progress);
  EXPECT_LT(progress, extra);
  // Left out as a field (other fields may hold a key of that name inside their own value).
  EXPECT_EQ(dump.find("\n \"music\""), std::string::npos);
  // Searching backwards from position 0 can match only at the very start. Together with the check
  // above, this covers music as the first field and as a later one.
  EXPECT_NE(dump.rfind("{\"music\"", 0), 0u);
}
}  // namespace

namespace {
// Feeds a made-up live session to the recorder, then parses the written file as an input script
// and compares it command by command.
TEST(HarnessRecording, ReplaysAsTheSameInputAndFrames) {
  std::string path = testing::TempDir() + "recording_test.txt";
  HarnessOptions options;
  options.recordPath = path;
  HarnessStart(options, {});
  // A live session: messages as the window procedure sees them, with each frame's delta.
  HarnessOnFrameDelta(17);
  HarnessOnMessage(MSG_MOUSE_MOVE, 120, 340, 0);
  // A double click comes back as a plain press. No second move is expected with it, as the pointer
  // is still where the last move left it.
  HarnessOnMessage(MSG_LBUTTON_DBLCLK, 120, 340, 0);
  HarnessOnMessage(MSG_KEY_DOWN, 0, 0, 'C');
  HarnessOnMessage(MSG_KEY_DOWN, 0, 0, 9);  // a code below 10 is not the digit key
  HarnessOnFrameDelta(12);
  HarnessOnMessage(MSG_LBUTTON_UP, 120, 340, 0);
  HarnessOnMessage(MSG_ACTIVATE_APP, 0, 0, 0);
  // Idle time between frames comes back as a wait of the same length, here while the focus is
  // away.
  HarnessOnIdle(5000);
  HarnessOnMessage(MSG_ACTIVATE_APP, 0, 0, 1);
  HarnessOnMessage(MSG_SIZE, 0, 0, SIZE_MINIMIZED);
  HarnessOnMessage(MSG_SIZE, 0, 0, SIZE_RESTORED);
  HarnessOnMessage(MSG_PAD_DOWN, 0, 0, PAD_B);
  HarnessOnMessage(MSG_PAD_UP, 0, 0, PAD_RIGHT);
  HarnessOnMessage(MSG_MOVE, 0, 0, 0);  // not input: left out
  // The recording is read only after the stop. No message above asks to quit, so the closing
  // SCRIPT_QUIT in the expected list comes from the recorder itself.
  HarnessStop();

  std::vector<uint8_t> bytes;
  ASSERT_TRUE(FileReadAll(path.c_str(), bytes));
  std::vector<ScriptCommand> commands;
  std::string error;
  // The 16 ms frame length given here does not alter the recorded deltas: the ticks still come
  // back as 17 and 12.
  ASSERT_TRUE(HarnessParseScript(std::string(bytes.begin(), bytes.end()), 16, &commands, &error))
      << error;
  struct Expected {
    ScriptOp op;
    int32_t x, y;
    uint32_t value;
  } expected[] = {
      {SCRIPT_TICK, 0, 0, 17},    {SCRIPT_MOVE, 120, 340, 0}, {SCRIPT_DOWN, 0, 0, 0},
      {SCRIPT_KEY_DOWN, 0, 0, 'C'}, {SCRIPT_KEY_DOWN, 0, 0, 9}, {SCRIPT_TICK, 0, 0, 12},
      {SCRIPT_UP, 0, 0, 0},       {SCRIPT_FOCUS, 0, 0, 0},    {SCRIPT_WAIT, 0, 0, 5000},
      {SCRIPT_FOCUS, 0, 0, 1},    {SCRIPT_MINIMISE, 0, 0, 0}, {SCRIPT_RESTORE, 0, 0, 0},
      {SCRIPT_PAD_DOWN, 0, 0, PAD_B}, {SCRIPT_PAD_UP, 0, 0, PAD_RIGHT}, {SCRIPT_QUIT, 0, 0, 0},
  };
  // Has to stop the test on a mismatch, because the loop runs over commands and would index past
  // the end of expected if there were more of them.
  ASSERT_EQ(commands.size(), sizeof expected / sizeof expected[0]);
  for (size_t i = 0; i < commands.size(); ++i) {
    EXPECT_EQ(commands[i].op, expected[i].op) << "command " << i;
    EXPECT_EQ(commands[i].x, expected[i].x) << "command " << i;
    EXPECT_EQ(commands[i].y, expected[i].y) << "command " << i;
    EXPECT_EQ(commands[i].value, expected[i].value) << "command " << i;
  }
  std::remove(path.c_str());
}
}  // namespace
