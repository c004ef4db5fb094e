// Tooltips: the rest before a tooltip shows, what makes it go and keeps it away, the box's place
// inside the picture, and the box as drawn.
#include "gui/tooltip.h"

#include "gui/focus.h"
#include "tests/gui/gui_fixture.h"

namespace {

class TooltipTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    world.images["fill"] = {"fill", 8, 8};
    world.images["edge"] = {"edge", 8, 8};
    TooltipReset();
    FocusReset();
    TooltipSetStyle({"face", 13, "fill", "edge", 0xFFFFFFFFu});
  }
  void TearDown() override {
    TooltipReset();
    GuiTest::TearDown();
  }
  // A pressable button at (100, 100), 100 x 40, with a tooltip.
  CButton* Make(int id, const char* tooltip, int x = 100) {
    CButton* button = new CButton("n", "h", "p", x, 100, nullptr, nullptr, 0);
    ButtonMoveToEnd(button);
    button->SetId(id);
    if (tooltip) button->SetTooltip(tooltip);
    return button;
  }
  // Rests the pointer for this long, one 16 ms frame at a time.
  void Rest(int x, int y, uint32_t ms, bool down = false) {
    for (uint32_t passed = 0; passed < ms; passed += 16) Frame(x, y, down);
  }
};

TEST_F(TooltipTest, ShowsAfterTheRestAndGoesWhenThePointerLeaves) {
  Make(1, "Start a new game");
  Rest(150, 120, kTooltipDelayMs - 16);
  EXPECT_FALSE(TooltipShown());
  EXPECT_EQ("Start a new game", TooltipText());  // waiting for it
  EXPECT_FALSE(ButtonsAtRest());  // the frames must go on for it to come
  Rest(150, 120, 32);
  EXPECT_TRUE(TooltipShown());
  EXPECT_TRUE(ButtonsAtRest());
  Rest(160, 125, 16);  // moving on the same button keeps it
  EXPECT_TRUE(TooltipShown());
  Frame(300, 120, false);
  EXPECT_FALSE(TooltipShown());
  EXPECT_EQ("", TooltipText());
}

TEST_F(TooltipTest, ThePointerOnAnotherButtonStartsTheRestAgain) {
  Make(1, "First");
  Make(2, "Second", 220);
  Rest(150, 120, kTooltipDelayMs + 16);
  ASSERT_TRUE(TooltipShown());
  Rest(250, 120, 100);
  EXPECT_FALSE(TooltipShown());
  EXPECT_EQ("Second", TooltipText());
  Rest(250, 120, kTooltipDelayMs);
  EXPECT_TRUE(TooltipShown());
}

TEST_F(TooltipTest, APressHidesItUntilThePointerHasLeftAndComeBack) {
  Make(1, "Tip");
  Rest(150, 120, kTooltipDelayMs + 16);
  ASSERT_TRUE(TooltipShown());
  Frame(150, 120, true);
  EXPECT_FALSE(TooltipShown());
  EXPECT_FALSE(ButtonsAtRest());  // the button holds the pointer
  Rest(150, 120, 2 * kTooltipDelayMs);  // released, still on the button
  EXPECT_FALSE(TooltipShown());
  EXPECT_TRUE(ButtonsAtRest());  // no tooltip comes until the pointer leaves
  Frame(300, 120, false);
  Rest(150, 120, kTooltipDelayMs + 16);
  EXPECT_TRUE(TooltipShown());
}

TEST_F(TooltipTest, ADialogOrTheButtonGoingTakesItAway) {
  CButton* button = Make(1, "Tip");
  Rest(150, 120, kTooltipDelayMs + 16);
  ASSERT_TRUE(TooltipShown());
  ButtonsPushLayer();  // a dialog came over it
  EXPECT_FALSE(TooltipShown());
  Rest(150, 120, 2 * kTooltipDelayMs);
  EXPECT_FALSE(TooltipShown());
  ButtonsPopLayer();
  Rest(150, 120, kTooltipDelayMs + 32);
  ASSERT_TRUE(TooltipShown());
  delete button;
  EXPECT_FALSE(TooltipShown());
  EXPECT_EQ("", TooltipText());
  Frame(150, 120, false);
}

TEST_F(TooltipTest, ButtonsWithoutATooltipShowNone) {
  Make(1, nullptr);
  Make(2, "", 220);
  Rest(150, 120, 2 * kTooltipDelayMs);
  EXPECT_FALSE(TooltipShown());
  Rest(250, 120, 2 * kTooltipDelayMs);
  EXPECT_FALSE(TooltipShown());
}

TEST_F(TooltipTest, TheBoxStaysInsideThePicture) {
  struct Case {
    int pointerX, pointerY, width, height, x, y;
  };
  const Case cases[] = {
      {100, 100, 200, 30, 112, 122},   // below and right of the pointer
      {700, 100, 200, 30, 488, 122},   // no room on the right: left of the pointer
      {100, 580, 200, 30, 112, 539},   // no room below: above it
      {790, 590, 200, 30, 578, 549},   // the corner
      {400, 300, 900, 700, 2, 2},      // larger than the picture: from its corner
      {5, 5, 100, 20, 17, 27},
  };
  for (const Case& c : cases) {
    int x = -1, y = -1;
    TooltipPlace(c.pointerX, c.pointerY, c.width, c.height, &x, &y);
    EXPECT_EQ(c.x, x) << c.pointerX << "," << c.pointerY;
    EXPECT_EQ(c.y, y) << c.pointerX << "," << c.pointerY;
  }
}

TEST_F(TooltipTest, ALongTextWrapsAtSpacesInsideItsBox) {
  // 7 pixels a character: 60 characters are 420 pixels, more than one line holds.
  Make(1, "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll");
  Rest(150, 120, kTooltipDelayMs + 16);
  ASSERT_TRUE(TooltipShown());
  world.log.clear();
  TooltipDraw();
  std::vector<std::string> texts;
  for (const std::string& line : world.log) {
    if (line.rfind("text ", 0) == 0) texts.push_back(line);
  }
  ASSERT_EQ(2u, texts.size());
  EXPECT_EQ(0u, texts[0].find("text aaaa bbbb cccc dddd eeee ffff gggg hhhh 168,148"));
  EXPECT_EQ(0u, texts[1].find("text iiii jjjj kkkk llll 168,164"));
  // The edge is laid first, the inside over it.
  ASSERT_FALSE(world.log.empty());
  EXPECT_EQ(0u, world.log.front().find("image edge 162,142"));
}

}  // namespace
