// The console's variables, keypad editing, message log, drawing and dump field.
#include "console/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/harness_dump.h"
#include "console/command.h"
#include "console/timers.h"
#include "graphics/renderer.h"
#include "platform/clock.h"
#include "platform/input.h"

namespace {

struct DrawnText {
  std::string text;
  int x;
  int y;
  bool operator==(const DrawnText& o) const { return text == o.text && x == o.x && y == o.y; }
};

std::vector<DrawnText> drawn;
void CaptureText(const char* text, int x, int y) { drawn.push_back({text, x, y}); }

// One poll with the given keys pressed since the last one (Windows virtual-key codes): held, and
// tapped as a key-down message marks them.
void Poll(std::initializer_list<uint8_t> keys) {
  for (uint8_t key : keys) InputGet().keys[key] = InputGet().taps[key] = 1;
  ConsolePollKeys();
}

const uint8_t C = 0x43, KP8 = 0x68, KP2 = 0x62, KP4 = 0x64, KP6 = 0x66;

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InputReset();
    TimersCreate();
    ConsoleReset();
    ConsoleInit();
    drawn.clear();
    ConsoleSetTextSink(CaptureText);
  }
  void TearDown() override {
    ConsoleReset();
    TimersFree();
    ConsoleSetTextSink(nullptr);
  }
  static const char* Selected() {
    ConsoleVariable* v = ConsoleSelectedVariable();
    return v != nullptr ? v->name : "(none)";
  }
  static int32_t Value(const char* name) {
    float value = -99;
    FindVariable(name, &value);
    return static_cast<int32_t>(value);
  }
};

TEST_F(ConsoleTest, ProgramVariablesAndTheirOrder) {
  ConsoleVariable* head = ConsoleVariables();
  ASSERT_NE(head, nullptr);
  EXPECT_STREQ(head->name, "MESSAGES");
  ASSERT_NE(head->next, nullptr);
  EXPECT_STREQ(head->next->name, "VARIABLES");
  EXPECT_EQ(head->next->next, nullptr);
  EXPECT_EQ(Value("VARIABLES"), 1);
  EXPECT_EQ(Value("MESSAGES"), 0);
  EXPECT_EQ(FindVariable("Messages", nullptr), nullptr);  // exact match: callers give upper case
  int32_t other = 5;
  EXPECT_EQ(RegisterVariable("messages", &other, 1, 9, 9, 9, 1, nullptr), head);
  EXPECT_EQ(ConsoleVariables(), head);
  EXPECT_FALSE(head->isFloat);
  EXPECT_EQ(Value("MESSAGES"), 0);
  // Names keep 20 characters.
  ConsoleVariable* longName =
      RegisterVariable("abcdefghijklmnopqrstuvwxyz", nullptr, 0, 1, 0, 1, 4, nullptr);
  EXPECT_STREQ(longName->name, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(*static_cast<int32_t*>(longName->storage), 0);  // own storage, zeroed
}

TEST_F(ConsoleTest, CTogglesAndTheFirstSelectionIsVariables) {
  Poll({KP6});  // hidden: keys do nothing
  EXPECT_FALSE(ConsoleIsShown());
  EXPECT_EQ(ConsoleSelectedVariable(), nullptr);
  Poll({C});
  EXPECT_TRUE(ConsoleIsShown());
  EXPECT_STREQ(Selected(), "VARIABLES");  // the head, MESSAGES, is passed over
  Poll({KP8});
  EXPECT_STREQ(Selected(), "MESSAGES");
  Poll({KP8});  // nothing further towards the head
  EXPECT_STREQ(Selected(), "MESSAGES");
  Poll({KP2});
  EXPECT_STREQ(Selected(), "VARIABLES");
  Poll({KP2});
  EXPECT_STREQ(Selected(), "VARIABLES");
  Poll({C});
  EXPECT_FALSE(ConsoleIsShown());
}

// The DirectDraw-style picture persists between frames: whatever changes the overlay asks for
// the whole picture to be rebuilt, so no old console text stays on screen.
TEST_F(ConsoleTest, ChangesToTheOverlayAskForARepaint) {
  struct Step { std::initializer_list<uint8_t> keys; bool repaint; };
  const Step steps[] = {
      {{}, false},     // nothing pressed
      {{KP6}, false},  // hidden: keys do nothing
      {{C}, true},     // opened, VARIABLES selected
      {{}, false},
      {{KP4}, true},   // VARIABLES 1 -> 0
      {{KP4}, false},  // already at its minimum: the same text
      {{KP6}, true},   // and back to 1
      {{KP8}, true},   // selection moves to MESSAGES
      {{KP8}, false},  // nothing further
      {{C}, true},     // closed
  };
  GfxTakeRepaint();
  int index = 0;
  for (const Step& step : steps) {
    Poll(step.keys);
    EXPECT_EQ(GfxTakeRepaint(), step.repaint) << "step " << index;
    ++index;
  }
}

TEST_F(ConsoleTest, KeypadSequencesOnMessages) {
  Poll({C});
  Poll({KP8});
  ASSERT_STREQ(Selected(), "MESSAGES");
  struct Step {
    uint8_t key;
    int32_t expected;
  };
  const Step steps[] = {{KP6, 1}, {KP6, 1}, {KP4, 0}, {KP4, 0}, {KP6, 1}};
  for (const Step& step : steps) {
    Poll({step.key});
    EXPECT_EQ(Value("MESSAGES"), step.expected) << "key " << int(step.key);
  }
  // All five keys in one poll, in the order C, 8, 2, 4, 6: C hides, the rest do nothing.
  Poll({C, KP2, KP4});
  EXPECT_FALSE(ConsoleIsShown());
  EXPECT_EQ(Value("MESSAGES"), 1);
}

TEST_F(ConsoleTest, EditingTruncatesIntegersAndClampsFloats) {
  int32_t half = 0;
  float level = 0.5f;
  RegisterVariable("half", &half, 0, 0.5f, 0, 10, 2, nullptr);
  RegisterVariable("level", &level, 1, 0.25f, 0, 0.6f, 2, nullptr);
  // List: LEVEL, HALF, MESSAGES, VARIABLES; the first selection is HALF (after the head).
  Poll({C});
  ASSERT_STREQ(Selected(), "HALF");
  Poll({KP6});
  EXPECT_EQ(half, 0);  // 0.5 truncated
  Poll({KP8});
  ASSERT_STREQ(Selected(), "LEVEL");
  Poll({KP6});
  EXPECT_FLOAT_EQ(level, 0.6f);  // clamped to the maximum
  Poll({KP4});
  EXPECT_FLOAT_EQ(level, 0.35f);
  Poll({KP4});
  EXPECT_FLOAT_EQ(level, 0.1f);
  Poll({KP4});
  EXPECT_FLOAT_EQ(level, 0.0f);  // clamped to the minimum
}

TEST_F(ConsoleTest, EnableVariableHidesAndSkips) {
  int32_t speed = 7;
  ConsoleVariable* v = RegisterVariable("speed", &speed, 0, 1, 0, 10, 3, "debugspeed");
  ASSERT_NE(v->enable, nullptr);
  EXPECT_STREQ(v->enable->name, "DEBUGSPEED");
  EXPECT_EQ(v->enable->flags, 6u);
  // The enable variable was put in before the record: SPEED, DEBUGSPEED, MESSAGES, VARIABLES.
  ASSERT_EQ(ConsoleVariables(), v);
  EXPECT_EQ(v->next, v->enable);

  auto listed = [] {
    drawn.clear();
    ConsoleDraw();
    for (const DrawnText& t : drawn) {
      if (t.text == "SPEED") return true;
    }
    return false;
  };
  Poll({C});
  EXPECT_STREQ(Selected(), "DEBUGSPEED");
  Poll({KP8});  // SPEED is disabled: the selection stays
  EXPECT_STREQ(Selected(), "DEBUGSPEED");
  EXPECT_FALSE(listed());
  Poll({KP6});  // DEBUGSPEED = 1 enables SPEED
  Poll({KP8});
  EXPECT_STREQ(Selected(), "SPEED");
  EXPECT_TRUE(listed());
}

TEST_F(ConsoleTest, MessageLogKeepsThirtyUpperCaseLines) {
  for (int i = 1; i <= 31; ++i) AddMessage(("line " + std::to_string(i)).c_str());
  EXPECT_STREQ(ConsoleMessage(0), "LINE 2");
  EXPECT_STREQ(ConsoleMessage(29), "LINE 31");
  EXPECT_EQ(ConsoleMessage(30), nullptr);
}

TEST_F(ConsoleTest, DrawLayout) {
  ClockUseVirtual(1000);  // 1000 % 128 = 104: the prompt is off
  ConsoleDraw();
  EXPECT_TRUE(drawn.empty());  // hidden, nothing listed, no messages

  std::string date = __DATE__;
  for (char& c : date) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  const std::string banner = "----------- Vexel Console " + date + " ------------";
  const std::string rule = "----------------------------MESSAGES----------------------------";
  float gain = 1.5f;
  int32_t lives = 3;
  RegisterVariable("gain", &gain, 1, 1, 0, 5, 1, nullptr);
  RegisterVariable("lives", &lives, 0, 1, 0, 5, 1, nullptr);
  AddMessage("hello");
  Poll({C});
  Poll({KP8});  // from VARIABLES to MESSAGES
  Poll({KP6});  // MESSAGES on
  drawn.clear();
  ConsoleDraw();
  const std::vector<DrawnText> expected = {
      {banner, 0, 0},  {"MESSAGES - 1", 0, 20}, {"LIVES", 0, 40}, {"00003", 240, 40},
      {"GAIN", 0, 60}, {"1.500", 240, 60},       {rule, 0, 80},    {"HELLO", 0, 100},
      {"", 10, 700},
  };
  EXPECT_EQ(drawn, expected);

  ClockAdvanceVirtual(24);  // 1024 % 128 = 0: the prompt is on
  drawn.clear();
  ConsoleDraw();
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back(), (DrawnText{">", 0, 700}));

  // Closed, MESSAGES still on: the lists stay on screen from the top.
  Poll({C});
  drawn.clear();
  ConsoleDraw();
  ASSERT_GE(drawn.size(), 3u);
  EXPECT_EQ(drawn[0], (DrawnText{"LIVES", 0, 0}));
  EXPECT_EQ(drawn.back(), (DrawnText{"HELLO", 0, 60}));
}

TEST_F(ConsoleTest, PollRunsOnTheQuarterSecondTimerAndTheDumpShowsIt) {
  EXPECT_NE(DumpWriteAll().find("\"console\": {\"shown\": false}"), std::string::npos)
      << DumpWriteAll();
  InputGet().keys[C] = InputGet().taps[C] = 1;
  for (int frame = 0; frame < 21; ++frame) TimersUpdate(12);
  EXPECT_FALSE(ConsoleIsShown());
  TimersUpdate(12);  // frame 22
  EXPECT_TRUE(ConsoleIsShown());
  EXPECT_NE(DumpWriteAll().find("\"console\": {\"shown\": true}"), std::string::npos);
}

}  // namespace
