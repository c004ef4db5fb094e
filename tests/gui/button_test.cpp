// The button runtime: hit test, the pointer handling of ButtonsUpdate with its events and sounds,
// layers, the slide, drawing with the text anchor, behaviours and the dump.
#include "app/harness_dump.h"
#include "tests/gui/gui_fixture.h"

namespace {

// Drives buttons through pointer frames, draws, layout loads and dumps, and compares the exact log
// that comes back. Frame clears the fake world's log, runs one ButtonsUpdate and returns the
// sounds and events it caused; ButtonsDraw adds image, text and restore lines to the same log, so
// tests clear it before a draw they check. Hover, capture, slide offset and the button list are
// global and carry over from one frame to the next, so the order of calls within a test matters.
// Buttons made here are freed by the fixture's TearDown unless a test deletes them first.
class ButtonTest : public GuiTest {
 protected:
  // A button at (100, 100) with 100 x 40 images for the states named.
  CButton* Make(int id, const char* normal = "n", const char* hover = "h",
                const char* pressed = "p", int x = 100, int y = 100) {
    // The place in the list decides the results below: drawing goes from front to back, the
    // pointer walk from back to front, and ButtonFind returns the earlier of two equal ids in one
    // layer.
    CButton* button = new CButton(normal, hover, pressed, x, y, nullptr, nullptr, 0);
    ButtonMoveToEnd(button);  // as a layout load places it
    button->SetId(id);
    return button;
  }
};

TEST_F(ButtonTest, HitTestEdgesAreStrictOnTheLeftAndTop) {
  Make(1);
  struct Case {
    int x, y;
    bool hit;
  };
  // The button covers 100 to 200 across and 100 to 140 down, and a hit needs 100 < x < 200 and 100
  // < y < 140. So 101 and 199 hit, while 100 and 200 both miss.
  const Case cases[] = {
      {100, 120, false}, {101, 120, true}, {199, 120, true}, {200, 120, false},
      {150, 100, false}, {150, 101, true}, {150, 139, true}, {150, 140, false},
  };
  for (const Case& c : cases) {
    Log log = Frame(c.x, c.y, false);
    bool entered = !log.empty() && log[0] == "event enter 1";
    EXPECT_EQ(c.hit, entered) << c.x << "," << c.y;
    // Enter is sent on arrival, so a pointer left on the button would make the next hitting case
    // look like a miss.
    Frame(0, 0, false);  // off the button again
  }
  // A hidden button gets no events even with the pointer at its middle.
  ButtonFind(1)->SetVisible(false);
  EXPECT_EQ(Log{}, Frame(150, 120, false));
}

TEST_F(ButtonTest, ButtonWithoutImagesIsHitOver32PixelsButNeverClicked) {
  Make(1, nullptr, nullptr, nullptr);
  // x = 133 is 33 pixels right of the button's left edge, just past the 32 used when there is no
  // image to give a size.
  EXPECT_EQ(Log{}, Frame(133, 120, false));  // beyond 32 pixels
  // Such a button never becomes the hover button, so each frame over it counts as a new arrival
  // and repeats the enter.
  for (int frame = 0; frame < 2; ++frame) {
    EXPECT_EQ(Log{"event enter 1"}, Frame(120, 120, false));
  }
  // Neither the press nor the release that follows gives a press or click event, and the state
  // stays 0.
  EXPECT_EQ(Log{"event enter 1"}, Frame(120, 120, true));
  EXPECT_EQ(Log{"event enter 1"}, Frame(120, 120, false));
  EXPECT_EQ(0, ButtonFind(1)->GetState());
}

TEST_F(ButtonTest, PressDragOffDragBackRelease) {
  Make(1);
  struct Step {
    int x;
    bool down;
    Log expected;
    int state;
  };
  // The steps are one continuous gesture. Dragging off at 300 sends a leave but keeps the capture,
  // which is why coming back at 150 logs held and not a second press. The click ends both capture
  // and hover, so the next idle frame enters again although the pointer has not moved.
  const Step steps[] = {
      {150, false, {"event enter 1", "sound over"}, BUTTON_STATE_HOVER},
      {150, true, {"event over 1", "sound select", "event press 1"}, BUTTON_STATE_PRESSED},
      {150, true, {"event over 1", "event held 1"}, BUTTON_STATE_PRESSED},
      {300, true, {"event leave 1", "sound normal"}, BUTTON_STATE_NORMAL},
      {300, true, {}, BUTTON_STATE_NORMAL},
      {150, true, {"event over 1", "sound select", "event held 1"}, BUTTON_STATE_PRESSED},
      {150, false, {"event over 1", "sound selected", "event click 1"}, BUTTON_STATE_HOVER},
      {150, false, {"event enter 1", "sound over"}, BUTTON_STATE_HOVER},
      {300, false, {"event leave 1"}, BUTTON_STATE_NORMAL},
  };
  int index = 0;
  for (const Step& step : steps) {
    EXPECT_EQ(step.expected, Frame(step.x, 120, step.down)) << "step " << index;
    EXPECT_EQ(step.state, ButtonFind(1)->GetState()) << "step " << index;
    ++index;
  }
}

// A press belongs to where it began: one that began away from every button (a drag on the board)
// presses nothing it is dragged over, and letting it go there clicks nothing. The next press is
// the button's again.
TEST_F(ButtonTest, PressOutsideThenDragOntoAButtonPressesNothing) {
  Make(1);
  EXPECT_EQ(Log{}, Frame(300, 120, true));
  EXPECT_EQ(Log{"event enter 1"}, Frame(150, 120, true));
  EXPECT_EQ(Log{"event enter 1"}, Frame(150, 120, true));
  EXPECT_EQ(BUTTON_STATE_NORMAL, ButtonFind(1)->GetState());
  EXPECT_EQ(nullptr, ButtonCaptureGet());
  EXPECT_EQ((Log{"event enter 1", "sound over"}), Frame(150, 120, false));
  EXPECT_EQ((Log{"event over 1", "sound select", "event press 1"}), Frame(150, 120, true));
  EXPECT_EQ((Log{"event over 1", "sound selected", "event click 1"}), Frame(150, 120, false));
}

TEST_F(ButtonTest, ReleaseOutsideGivesNoClickAndEndsTheCapture) {
  Make(1);
  Frame(150, 120, true);  // a press takes the capture, not the hover: no leave comes
  // The sound shows that the captured button went back to normal; the missing click shows that a
  // release counts only over the button.
  EXPECT_EQ(Log{"sound normal"}, Frame(300, 120, false));
  EXPECT_EQ(nullptr, ButtonCaptureGet());
  EXPECT_EQ((Log{"event enter 1", "sound over"}), Frame(150, 120, false));
}

TEST_F(ButtonTest, OnlyButtonsWithAPressedImageMakeSounds) {
  // The hover and pressed images are both absent: the first decides whether the look changes, the
  // second whether sounds play. Press and click events still arrive.
  Make(1, "n", nullptr, nullptr);
  EXPECT_EQ(Log{"event enter 1"}, Frame(150, 120, false));
  EXPECT_EQ(BUTTON_STATE_NORMAL, ButtonFind(1)->GetState());  // no hover image: stays normal
  EXPECT_EQ((Log{"event over 1", "event press 1"}), Frame(150, 120, true));
  EXPECT_EQ((Log{"event over 1", "event click 1"}), Frame(150, 120, false));
}

TEST_F(ButtonTest, OverlappingButtonsShareTheHoverButTheLaterOneTakesTheClick) {
  CButton* earlier = Make(7);
  CButton* later = Make(7);
  // The walk asks the later button first and the earlier one last, so both enter and the earlier
  // one ends the frame holding the hover.
  Log hover = {"event enter 7", "sound over", "event enter 7", "sound over"};
  EXPECT_EQ(hover, Frame(150, 120, false));
  EXPECT_EQ(hover, Frame(150, 120, false));  // they take the hover from each other every frame
  EXPECT_EQ(earlier, ButtonHoverGet());
  // The later button is asked first, does not hold the hover and so enters, then takes the press.
  // The earlier one, asked after it, finds the press taken and leaves.
  EXPECT_EQ((Log{"event enter 7", "sound select", "event press 7", "event leave 7"}),
            Frame(150, 120, true));
  EXPECT_EQ(later, ButtonCaptureGet());
  EXPECT_EQ(BUTTON_STATE_NORMAL, earlier->GetState());
  // The click ends the update: the earlier button hears nothing in that frame.
  EXPECT_EQ((Log{"event over 7", "sound selected", "event click 7"}), Frame(150, 120, false));
  EXPECT_EQ(earlier, ButtonFind(7));
}

TEST_F(ButtonTest, MovingToAButtonVisitedEarlierGivesNoLeaveThatFrame) {
  Make(1, "n", "h", "p", 100, 100);
  Make(2, "n", "h", "p", 200, 100);  // later in the list: the walk asks it first
  Frame(120, 120, false);
  EXPECT_EQ(1, ButtonHoverGet()->GetId());
  // Button 2 takes the hover before button 1 is asked, so button 1 no longer sees itself as the
  // one being left.
  EXPECT_EQ((Log{"event enter 2", "sound over"}), Frame(250, 120, false));
  // The other way the leave comes first.
  EXPECT_EQ((Log{"event leave 2", "event enter 1", "sound over"}), Frame(120, 120, false));
}

TEST_F(ButtonTest, SlideOffsetStepsAndBlocksHits) {
  struct Case {
    float start;
    uint32_t ms;
    float end;
  };
  // The offset moves toward zero by 4 pixels per millisecond and stops there: -432 + 107 * 4 = -4,
  // and 108 ms lands exactly on 0. A positive offset comes down at the same rate, 10 - 4 = 6.
  const Case cases[] = {
      {-432.0f, 108, 0.0f}, {-432.0f, 107, -4.0f}, {-432.0f, 16, -368.0f},
      {10.0f, 1, 6.0f},     {4.0f, 1, 0.0f},       {-4.0f, 1, 0.0f},
  };
  for (const Case& c : cases) {
    SlideOffsetSet(c.start);
    ButtonsUpdate(0, 0, false, c.ms);
    EXPECT_EQ(c.end, SlideOffsetGet()) << c.start << " after " << c.ms;
  }

  Make(1);
  Frame(150, 120, false);
  SlideOffsetSet(-432.0f);
  // A slide that starts under a resting pointer takes the hover away, and presses during it are
  // ignored.
  EXPECT_EQ(Log{"event leave 1"}, Frame(150, 120, false));
  EXPECT_EQ(Log{}, Frame(150, 120, true, 16));
  EXPECT_EQ(Log{}, Frame(150, 120, false, 16));
  // Three frames of 16 ms have brought the offset from -432 to -240, and 108 ms covers the rest.
  // The enter in this same frame shows that the offset is stepped before the hit test.
  EXPECT_EQ((Log{"event enter 1", "sound over"}), Frame(150, 120, false, 108));
}

TEST_F(ButtonTest, LayersHideTheScreensBelow) {
  CButton* below = Make(1);
  ButtonsPushLayer();
  CButton* above = Make(1, "n", "h", "p", 300, 300);
  // Both buttons have id 1; the search prefers the top layer.
  EXPECT_EQ(above, ButtonFind(1));
  EXPECT_EQ(Log{}, Frame(150, 120, true));
  EXPECT_EQ(BUTTON_STATE_NORMAL, below->GetState());
  // Lets go of the press made over the covered button, so that the last frame is a plain hover.
  Frame(0, 0, false);
  delete above;
  ButtonsPopLayer();
  EXPECT_EQ(below, ButtonFind(1));
  EXPECT_EQ((Log{"event enter 1", "sound over"}), Frame(150, 120, false));
}

TEST_F(ButtonTest, HandlerMayDestroyEveryButtonOnAClick) {
  Make(1);
  Make(2, "n", "h", "p", 100, 100);
  // The click arrives while ButtonsUpdate is still at work on its list, so nothing there may touch
  // a button once the handler has returned. The handler replaces the logging one, and TearDown
  // removes it.
  ButtonHandlerSet([](CButton*, int event) {
    if (event == BUTTON_CLICK) ButtonsDestroyAll();
  });
  ButtonsUpdate(150, 120, true, 16);
  ButtonsUpdate(150, 120, false, 16);
  EXPECT_EQ(0, ButtonsCount());
  EXPECT_EQ(nullptr, ButtonHoverGet());
  EXPECT_EQ(nullptr, ButtonCaptureGet());
  // An update with an empty list and no hover or capture must also get through.
  ButtonsUpdate(150, 120, false, 16);
}

TEST_F(ButtonTest, DestroyingTheHoverButtonClearsIt) {
  CButton* button = Make(1);
  Frame(150, 120, true);
  // Either holder will do here, since what matters is that the deleted button was referred to by
  // one of them.
  ASSERT_EQ(button, ButtonHoverGet() ? ButtonHoverGet() : ButtonCaptureGet());
  delete button;
  EXPECT_EQ(nullptr, ButtonHoverGet());
  EXPECT_EQ(nullptr, ButtonCaptureGet());
  EXPECT_EQ(Log{}, Frame(150, 120, false));
}

TEST_F(ButtonTest, DrawsOnlyMarkedButtonsInListOrder) {
  CButton* first = Make(1, "n", "h", "p", 0, 0);
  CButton* second = Make(2, "n", "h", "p", 10, 0);
  CButton* hidden = Make(3, "n", "h", "p", 20, 0);
  hidden->SetVisible(false);
  ButtonsDraw();
  EXPECT_EQ((Log{"image n 0,0 FFFFFFFF", "image n 10,0 FFFFFFFF"}), world.log);
  // The hidden button was passed over, yet its mark is cleared as well.
  EXPECT_FALSE(hidden->NeedsRedraw());
  world.log.clear();
  ButtonsDraw();
  EXPECT_EQ(Log{}, world.log);
  // x = 5 is inside the first button but left of the second, which starts at 10, so just one of
  // them changes its look.
  Frame(5, 20, false);  // the first goes to its hover state and is marked
  world.log.clear();
  ButtonsDraw();
  // A new look: the background goes back under the old image, then everything is drawn again.
  EXPECT_EQ((Log{"restore 0,0 100x40", "image h 0,0 FFFFFFFF", "image n 10,0 FFFFFFFF"}),
            world.log);
  world.log.clear();
  ButtonsDraw();
  EXPECT_EQ(Log{}, world.log);
  // A drawn button that is hidden has its place repainted once.
  second->SetVisible(false);
  ButtonsDraw();
  // Restoring the background also wipes what overlapped it, so the first button is drawn again.
  // The third was never drawn and needs no restore.
  EXPECT_EQ((Log{"restore 10,0 100x40", "image h 0,0 FFFFFFFF"}), world.log);
  world.log.clear();
  ButtonsDraw();
  EXPECT_EQ(Log{}, world.log);
  (void)first;
}

// Every setter that changes what a button shows puts the background back under its image and
// its caption before it is drawn anew (a kept picture would show the old look under the new);
// a setter that changes nothing draws nothing.
TEST_F(ButtonTest, ASetterThatChangesTheLookRepaintsWhatWasDrawn) {
  const std::string restoreImage = "restore 100,100 100x40";
  const std::string restoreCaption = "restore 124,98 53x45";  // "Play" at 136,110, size 20
  struct Case {
    const char* name;
    void (*change)(CButton*);
    bool repaints;
  };
  const Case cases[] = {
      {"new caption", [](CButton* b) { b->SetText("Quit"); }, true},
      {"no caption", [](CButton* b) { b->SetText(nullptr); }, true},
      {"colour", [](CButton* b) { b->SetColour(0xFF0000FF); }, true},
      {"font size", [](CButton* b) { b->SetFont("arial", 24); }, true},
      {"wrapping", [](CButton* b) { b->SetWrap(true); }, true},
      {"box width", [](CButton* b) { b->SetBoxWidth(60); }, true},
      {"alignment", [](CButton* b) { b->SetLeftAlign(true); }, true},
      {"image", [](CButton* b) { b->SetImage(0, FakeWorld::Find("h")); }, true},
      {"place", [](CButton* b) { b->SetPosition(120, 100); }, true},
      {"hidden", [](CButton* b) { b->SetVisible(false); }, true},
      {"same caption", [](CButton* b) { b->SetText("Play"); }, false},
      {"same colour", [](CButton* b) { b->SetColour(0xFF00FF00); }, false},
      {"same font", [](CButton* b) { b->SetFont("arial", 20); }, false},
      {"same place", [](CButton* b) { b->SetPosition(100, 100); }, false},
      {"still shown", [](CButton* b) { b->SetVisible(true); }, false},
      {"same image", [](CButton* b) { b->SetImage(0, FakeWorld::Find("n")); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CButton* button = new CButton("n", nullptr, nullptr, 100, 100, "Play", "arial", 20);
    button->SetColour(0xFF00FF00);
    ButtonsDraw();
    world.log.clear();
    ButtonsDraw();
    ASSERT_EQ(Log{}, world.log);
    c.change(button);
    ButtonsDraw();
    if (!c.repaints) {
      EXPECT_EQ(Log{}, world.log);
    } else {
      ASSERT_GE(world.log.size(), 2u);
      EXPECT_EQ(restoreImage, world.log[0]);
      EXPECT_EQ(restoreCaption, world.log[1]);
      EXPECT_EQ(std::string(c.name) == "hidden" ? 2u : 3u + (button->GetText() ? 2u : 0u),
                world.log.size());
    }
    world.log.clear();
    ButtonsDraw();
    EXPECT_EQ(Log{}, world.log) << "repainted twice";
    delete button;
  }
}

// A caption without an image has its place repainted too, and a button shown again is drawn.
TEST_F(ButtonTest, ACaptionAloneIsRepaintedAndAShownButtonIsDrawn) {
  CButton* caption = new CButton(nullptr, nullptr, nullptr, 100, 100, "Play", "arial", 20);
  CButton* shown = Make(2, "n", "h", "p", 300, 300);
  shown->SetVisible(false);
  ButtonsDraw();
  world.log.clear();
  caption->SetText("Quit");
  shown->SetVisible(true);
  ButtonsDraw();
  EXPECT_EQ((Log{"restore 88,78 53x45", "text Quit 101,91 box 0 0 0 88000000 centre",
                 "text Quit 100,90 box 0 0 0 00FFFFFF centre", "image n 300,300 FFFFFFFF"}),
            world.log);
}

// A drawn button that goes (a popped screen's) has its place repainted at once and the others
// drawn again over it; one never drawn asks for nothing.
TEST_F(ButtonTest, ADrawnButtonThatGoesHasItsPlaceRepainted) {
  CButton* stays = Make(1, "n", "h", "p", 0, 0);
  CButton* goes = new CButton("n", nullptr, nullptr, 100, 100, "Play", "arial", 20);
  ButtonsDraw();
  world.log.clear();
  delete goes;
  EXPECT_EQ((Log{"restore 100,100 100x40", "restore 124,98 53x45"}), world.log);
  world.log.clear();
  ButtonsDraw();
  EXPECT_EQ(Log{"image n 0,0 FFFFFFFF"}, world.log);
  world.log.clear();
  delete new CButton("n", nullptr, nullptr, 100, 100, "Play", "arial", 20);
  ButtonsDraw();
  EXPECT_EQ(Log{}, world.log);
  (void)stays;
}

// A screen that painted over a rectangle has the buttons drawn there drawn again, no others.
TEST_F(ButtonTest, RedrawWithinMarksTheButtonsThatReachIntoTheRectangle) {
  Make(1, "n", "h", "p", 0, 0);    // 0..100 x 0..40
  Make(2, "n", "h", "p", 300, 0);  // 300..400
  new CButton(nullptr, nullptr, nullptr, 600, 300, "Play", "arial", 20);  // caption 588..641
  ButtonsDraw();
  world.log.clear();
  ButtonsRedrawWithin(100, 0, 300, 600);  // touches neither image: right and bottom are outside
  ButtonsDraw();
  EXPECT_EQ(Log{}, world.log);
  ButtonsRedrawWithin(99, 39, 301, 41);
  ButtonsDraw();
  EXPECT_EQ((Log{"image n 0,0 FFFFFFFF", "image n 300,0 FFFFFFFF"}), world.log);
  world.log.clear();
  ButtonsRedrawWithin(640, 320, 700, 330);
  ButtonsDraw();
  EXPECT_EQ((Log{"text Play 601,291 box 0 0 0 88000000 centre",
                 "text Play 600,290 box 0 0 0 00FFFFFF centre"}),
            world.log);
}

TEST_F(ButtonTest, TextAnchorBoxAndShadow) {
  struct Case {
    const char* name;
    const char* normal;
    const char* text;
    bool wrap;
    int boxWidth;
    int fontSize;
    float slide;
    Log expected;
  };
  // Text is 7 pixels per character, so "Play" is 28 wide: x = 100 + (100 - 28) / 2 = 136, y = 100
  // + 40 / 2 - 20 / 2 = 110, with the shadow one pixel right and down, drawn first. The 21
  // characters are 147 wide and -47 / 2 gives -23, hence 77. Wrapped text passes the centre of its
  // box as x, and a box width of 0 means the image's width, or 100 without an image.
  const Case cases[] = {
      {"centred in the image", "n", "Play", false, 0, 20, 0.0f,
       {"image n 100,100 FFFFFFFF", "text Play 137,111 box 0 0 0 88000000 centre",
        "text Play 136,110 box 0 0 0 FF00FF00 centre"}},
      {"wider than the image rounds toward zero", "n", "abcdefghijklmnopqrstu", false, 0, 21,
       0.0f,
       {"image n 100,100 FFFFFFFF", "text abcdefghijklmnopqrstu 78,111 box 0 0 0 88000000 centre",
        "text abcdefghijklmnopqrstu 77,110 box 0 0 0 FF00FF00 centre"}},
      {"wrapped in the image's width", "n", "Play", true, 0, 20, 0.0f,
       {"image n 100,100 FFFFFFFF", "text Play 151,111 box 100 0 0 88000000 centre",
        "text Play 150,110 box 100 0 0 FF00FF00 centre"}},
      {"wrapped in its own box", "n", "Play", true, 60, 20, 0.0f,
       {"image n 100,100 FFFFFFFF", "text Play 151,111 box 60 0 0 88000000 centre",
        "text Play 150,110 box 60 0 0 FF00FF00 centre"}},
      {"no image: 100 pixels around the position", nullptr, "Play", true, 0, 20, 0.0f,
       {"text Play 101,91 box 100 0 0 88000000 centre",
        "text Play 100,90 box 100 0 0 FF00FF00 centre"}},
      {"sliding in, truncated toward zero", "n", "Play", false, 0, 20, -10.5f,
       {"image n 100,89 FFFFFFFF", "text Play 137,100 box 0 0 0 88000000 centre",
        "text Play 136,99 box 0 0 0 FF00FF00 centre"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CButton* button = new CButton(c.normal, nullptr, nullptr, 100, 100, c.text, "arial", c.fontSize);
    button->SetColour(0xFF00FF00);
    button->SetWrap(c.wrap);
    button->SetBoxWidth(c.boxWidth);
    // Set directly and drawn without an update, which would step the offset: 100 - 10.5 = 89.5
    // becomes 89 for the image, and 110 - 10.5 = 99.5 becomes 99 for the text.
    SlideOffsetSet(c.slide);
    world.log.clear();
    ButtonsDraw();
    EXPECT_EQ(c.expected, world.log);
    delete button;
  }
}

TEST_F(ButtonTest, NoTextWithoutAFont) {
  CButton* button = new CButton("n", nullptr, nullptr, 0, 0, "Play", "missing", 20);
  EXPECT_EQ(nullptr, button->GetFont());
  ButtonsDraw();
  EXPECT_EQ(Log{"image n 0,0 FFFFFFFF"}, world.log);
  // The text was kept while there was no font, so it can be measured now: 4 * 7 = 28, then 5 * 7 =
  // 35 for the new text.
  button->SetFont("arial", 20);  // a font that is found measures the text
  EXPECT_EQ(28, button->GetTextWidth());
  button->SetText("Quit!");
  EXPECT_EQ(35, button->GetTextWidth());
}

// The behaviour callbacks capture nothing, so they reach their log through a function static. It
// outlives a test and has to be cleared at the start of one.
struct BehaviourLog {
  static Log& Get() {
    static Log log;
    return log;
  }
  static void Note(const char* what, CButton* button, int x, int y) {
    Get().push_back(std::string(what) + " " + std::to_string(button->GetId()) + " " +
                    std::to_string(x) + "," + std::to_string(y));
  }
};

TEST_F(ButtonTest, BehavioursAttachByNameAndRunTheirCallbacks) {
  BehaviourLog::Get().clear();
  BehaviourRegister("Panel", [](CButton* b, int x, int y) { BehaviourLog::Note("old", b, x, y); },
                    nullptr, nullptr, nullptr);
  // The same name in other letter case replaces the first registration, so "old" must not show up
  // in the log. The layout below asks for it in a third spelling.
  BehaviourRegister("PANEL", [](CButton* b, int x, int y) { BehaviourLog::Note("create", b, x, y); },
                    [](CButton* b, int x, int y) { BehaviourLog::Note("update", b, x, y); },
                    [](CButton* b, int x, int y) { BehaviourLog::Note("draw", b, x, y); },
                    [](CButton* b, int x, int y) { BehaviourLog::Note("destroy", b, x, y); });
  LayoutRawRecord raw = ImageRecord(4, 30, 40, "n");
  raw.behaviour = Str("panel");
  raw.param1 = Str("300");
  raw.param2 = Str("200");
  ASSERT_TRUE(Load({raw}));
  // The layout sets the id before attaching, so the create callback sees it.
  EXPECT_EQ(Log{"create 4 30,40"}, BehaviourLog::Get());
  CButton* button = ButtonFind(4);
  ASSERT_NE(nullptr, button);
  EXPECT_STREQ("300", button->GetParam1());

  // Updates run for hidden buttons and lower layers too; draws ignore the slide.
  button->SetVisible(false);
  ButtonsPushLayer();
  SlideOffsetSet(-100.0f);
  ButtonsUpdate(0, 0, false, 1);
  // Hidden buttons are updated but not drawn, so it has to be visible again for the draw callback
  // to run.
  button->SetVisible(true);
  ButtonsRedrawAll();
  world.log.clear();
  ButtonsDraw();
  EXPECT_EQ(Log{"image n 30,40 FFFFFFFF"}, world.log);  // lower layers do not slide
  ButtonsPopLayer();
  // Unloading by the path used in Load destroys the layout's buttons, which runs the destroy
  // callback.
  LayoutUnload((folder + "/test.but").c_str());
  EXPECT_EQ((Log{"create 4 30,40", "update 4 30,40", "draw 4 30,40", "destroy 4 30,40"}),
            BehaviourLog::Get());
}

TEST_F(ButtonTest, DumpListsEveryButtonWithItsSize) {
  ASSERT_TRUE(Load({ImageRecord(3, 5, 6, "n"), ImageRecord(4, 7, 8, nullptr)}, "dump.but"));
  ButtonFind(3)->SetText("Go \"now\"");
  // Puts both loaded buttons one layer below the top, which the dump reports as layer 1.
  ButtonsPushLayer();
  std::string dump = DumpWriteAll();
  std::string tag = DumpQuote(ButtonsFirst()->GetLayoutTag());
  EXPECT_NE(std::string::npos,
            dump.find("{\"id\": 3, \"layout\": " + tag +
                      ", \"layer\": 1, \"visible\": true, \"x\": 5, \"y\": 6, \"w\": 100, \"h\": 40, "
                      "\"state\": 0, \"text\": \"Go \\\"now\\\"\"}"))
      << dump;
  // Without an image the size falls back to 32 x 32, and a caption that was never set is written
  // as null, not as an empty string.
  EXPECT_NE(std::string::npos, dump.find("\"w\": 32, \"h\": 32, \"state\": 0, \"text\": null}"))
      << dump;
}

}  // namespace
