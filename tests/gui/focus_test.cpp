// The keyboard and gamepad focus ring: reading order, the arrows' nearest button, clicks by
// Enter, Space and the pad's A, Escape and B on a layout's Back, the ring's hiding at a pointer
// movement, the board's keys, new layers, and the ring's pieces.
#include "gui/focus.h"

#include "platform/input.h"
#include "tests/gui/gui_fixture.h"

namespace {
int g_repaints = 0;

class FocusTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    FocusReset();
    FocusSetRepaint([] { ++g_repaints; });
    InputReset();
    world.images["ring"] = {"focusring.bmp", 3, 3};
    world.images["focusring.bmp"] = {"focusring.bmp", 3, 3};
  }
  void TearDown() override {
    FocusReset();
    FocusSetRepaint(nullptr);
    GuiTest::TearDown();
  }
  CButton* Make(int id, int x, int y, const char* pressed = "p") {
    CButton* button = new CButton("n", "h", pressed, x, y, nullptr, nullptr, 0);
    ButtonMoveToEnd(button);
    button->SetId(id);
    button->SetLayoutTag("RESOURCES/TEST.BUT");
    return button;
  }
  // One key press seen by one frame, the pointer resting at (0, 0).
  Log Key(uint8_t key) {
    InputGet().keys[key] = 1;
    InputGet().taps[key] = 1;
    Log log = Frame(0, 0, false);
    InputGet().keys[key] = 0;
    return log;
  }
  int Focused() { return FocusGet() ? FocusGet()->GetId() : -1; }
};
}  // namespace

// A grid as the menus lay them out: rows a little out of line still read as rows.
TEST_F(FocusTest, TabFollowsReadingOrderAndArrowsTheNearestButtonThatWay) {
  Make(4, 300, 200);
  Make(1, 100, 100);
  Make(3, 100, 204);   // a few pixels lower than 4: the same row
  Make(2, 300, 96);
  Make(9, 500, 100, nullptr);  // no pressed image: not clickable, never focused
  Make(5, 200, 300);
  Frame(0, 0, false);
  EXPECT_EQ(Focused(), -1);
  const int tabs[] = {1, 2, 3, 4, 5, 1};
  for (int expected : tabs) {
    Key(VK_CODE_TAB);
    EXPECT_EQ(Focused(), expected);
  }
  InputGet().keys[VK_CODE_SHIFT] = 1;  // held, read as held
  Key(VK_CODE_TAB);
  EXPECT_EQ(Focused(), 5) << "Shift+Tab goes back round";
  InputGet().keys[VK_CODE_SHIFT] = 0;
  struct Step {
    uint8_t key;
    int expected;
  } steps[] = {
      {VK_CODE_UP, 3},         // the nearest one above, nearer in line counting more
      {VK_CODE_RIGHT, 4},
      {VK_CODE_PAD_UP, 2},     // the pad's d-pad the same way
      {VK_CODE_PAD_LEFT, 1},
      {VK_CODE_LEFT, 5},       // nothing further left: back in reading order, round the end
      {VK_CODE_DOWN, 1},       // nothing below: on in reading order, round the start
  };
  for (const Step& step : steps) {
    Key(step.key);
    EXPECT_EQ(Focused(), step.expected) << int(step.key);
  }
}

TEST_F(FocusTest, EnterSpaceAndPadAClickTheFocusedButtonOnly) {
  Make(1, 100, 100);
  Make(2, 300, 100);
  EXPECT_EQ(Key(VK_CODE_RETURN), Log{}) << "the first press only shows the ring";
  EXPECT_EQ(Focused(), 1);
  EXPECT_EQ(Key(VK_CODE_RETURN), (Log{"sound selected", "event click 1"}));
  Key(VK_CODE_RIGHT);
  EXPECT_EQ(Key(VK_CODE_SPACE), (Log{"sound selected", "event click 2"}));
  EXPECT_EQ(Key(VK_CODE_PAD_A), (Log{"sound selected", "event click 2"}));
  // A pointer that moves takes the ring away; Enter then only shows it again.
  Frame(150, 120, false);
  EXPECT_EQ(Focused(), -1);
  EXPECT_FALSE(FocusShown());
  world.log.clear();
  InputGet().taps[VK_CODE_RETURN] = 1;
  Log log = Frame(150, 120, false);
  EXPECT_EQ(std::count(log.begin(), log.end(), "event click 1"), 0);
}

// A dialog with a single button, reached with the mouse (no ring yet): Enter and A press it.
// With a choice of buttons, or on the bottom layer, the first press only shows the ring.
TEST_F(FocusTest, EnterAndPadAPressTheOnlyButtonOfADialogWithoutARing) {
  Make(1, 100, 100);
  ButtonsPushLayer();
  Make(3, 300, 300);
  Make(4, 300, 400, nullptr);  // a caption: not clickable
  for (uint8_t key : {VK_CODE_RETURN, VK_CODE_PAD_A}) {
    FocusReset();
    EXPECT_EQ(Key(key), (Log{"sound selected", "event click 3"})) << int(key);
  }
  Make(5, 500, 300);
  FocusReset();
  EXPECT_EQ(Key(VK_CODE_RETURN), Log{});
  EXPECT_EQ(Focused(), 3);
  delete ButtonFind(3);
  delete ButtonFind(4);
  delete ButtonFind(5);
  ButtonsPopLayer();
  FocusReset();
  EXPECT_EQ(Key(VK_CODE_RETURN), Log{}) << "a screen of its own, not a dialog";
  EXPECT_EQ(Focused(), 1);
}

TEST_F(FocusTest, EscapeAndPadBClickTheLayoutsBackButton) {
  Make(1, 100, 100);
  Make(7, 300, 100);
  EXPECT_EQ(Key(VK_CODE_ESCAPE), Log{}) << "no Back in this layout";
  FocusSetBackFinder([](const char* tag) { return std::string(tag) == "RESOURCES/TEST.BUT" ? 7 : 0; });
  EXPECT_EQ(Key(VK_CODE_ESCAPE), (Log{"sound selected", "event click 7"}));
  EXPECT_EQ(Key(VK_CODE_PAD_B), (Log{"sound selected", "event click 7"}));
  EXPECT_EQ(Key(VK_CODE_PAD_START), (Log{"sound selected", "event click 7"}));
  // Without a listed Back, a button captioned "Back" is the way back.
  FocusSetBackFinder(nullptr);
  ButtonFind(1)->SetText("Back");
  EXPECT_EQ(Key(VK_CODE_ESCAPE), (Log{"sound selected", "event click 1"}));
}

// While the board has the arrows, Space and A, the ring leaves them alone; Tab and Enter still
// reach the menu.
TEST_F(FocusTest, BoardKeysAreLeftToTheBoard) {
  Make(1, 100, 100);
  Make(2, 300, 100);
  FocusSetBoardKeys(true);
  for (uint8_t key : {VK_CODE_RIGHT, VK_CODE_SPACE, VK_CODE_PAD_A}) InputGet().taps[key] = 1;
  Frame(0, 0, false);
  EXPECT_EQ(Focused(), -1);
  for (uint8_t key : {VK_CODE_RIGHT, VK_CODE_SPACE, VK_CODE_PAD_A}) {
    EXPECT_EQ(InputGet().taps[key], 1) << int(key);
  }
  InputReset();
  Key(VK_CODE_TAB);
  EXPECT_EQ(Focused(), 1);
  EXPECT_EQ(Key(VK_CODE_RETURN), (Log{"sound selected", "event click 1"}));
}

// A screen pushed or popped while the keys are in use: the ring goes to the new top layer's first
// button (on the board it goes away); a focused button that is destroyed is forgotten.
TEST_F(FocusTest, NewLayersTakeTheRingAndDestroyedButtonsLoseIt) {
  Make(1, 100, 100);
  Key(VK_CODE_TAB);
  ButtonsPushLayer();
  Make(5, 300, 300);
  Make(4, 300, 200);
  Frame(0, 0, false);
  EXPECT_EQ(Focused(), 4);
  delete ButtonFind(4);
  Frame(0, 0, false);
  EXPECT_EQ(Focused(), 5);
  delete ButtonFind(5);
  ButtonsPopLayer();
  FocusSetBoardKeys(true);
  Frame(0, 0, false);
  EXPECT_EQ(Focused(), -1);
  EXPECT_FALSE(FocusShown());
}

TEST_F(FocusTest, RingIsLaidAroundTheButtonAndRepaintedWhenItMoves) {
  Make(1, 100, 100);
  Make(2, 300, 100);
  g_repaints = 0;
  Key(VK_CODE_TAB);
  EXPECT_EQ(g_repaints, 0) << "a ring that first appears leaves nothing behind";
  world.log.clear();
  FocusDraw();
  // 100 x 40 at (100, 100): pieces from (95, 95) to (202, 142), every side closed.
  int pieces = 0, left = 1000, top = 1000, right = 0, bottom = 0;
  for (const std::string& line : world.log) {
    int x, y;
    ASSERT_EQ(std::sscanf(line.c_str(), "image focusring.bmp %d,%d", &x, &y), 2) << line;
    ++pieces;
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x);
    bottom = std::max(bottom, y);
  }
  EXPECT_EQ(left, 95);
  EXPECT_EQ(top, 95);
  EXPECT_EQ(right, 202);
  EXPECT_EQ(bottom, 142);
  EXPECT_GT(pieces, 2 * (108 / 3) + 2 * (48 / 3) - 4);
  Key(VK_CODE_TAB);
  EXPECT_EQ(g_repaints, 1) << "the ring moved from where it was drawn";
  Frame(10, 10, false);  // hidden by the mouse before it was drawn again: nothing to clear
  EXPECT_EQ(g_repaints, 1);
  Key(VK_CODE_TAB);
  FocusDraw();
  Frame(20, 20, false);  // hidden by the mouse after it was drawn
  EXPECT_EQ(g_repaints, 2);
  world.log.clear();
  FocusDraw();
  EXPECT_EQ(world.log, Log{});
}
