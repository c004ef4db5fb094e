// The game screen itself, made by the real screen table over crafted layouts and logo images in
// a private folder: the menu buttons, the pause page, the swaying logo (which images, where, and
// when), and the save when the screen goes.
#include <gtest/gtest.h>

#include <cmath>    // std::sin
#include <filesystem>
#include <string>
#include <vector>

#include "app/screen.h"
#include "app/services.h"
#include "game/board.h"
#include "game/board_draw.h"
#include "game/game_screen.h"
#include "game/gravity.h"
#include "game/progress.h"
#include "game/rules.h"
#include "game/screen_ids.h"
#include "graphics/bitmap.h"
#include "graphics/gfx.h"
#include "graphics/image_write.h"
#include "platform/input.h"
#include "tests/gui/gui_fixture.h"
#include "tests/support/screen_fixture.h"

namespace {
struct Drawn {
  int x, y;
  std::string path;
};
std::vector<Drawn> g_drawn;
void Record(int x, int y, BitmapEntry* image, const GfxRect& clip, uint32_t tint) {
  (void)clip;
  (void)tint;
  g_drawn.push_back({x, y, image != nullptr ? image->path : ""});
}

// The game screen is real; every screen it opens is a bare stand-in but the message screen.
CScreen* Factory(int id) {
  return id == SCREEN_GAME || id == SCREEN_MESSAGE ? ScreenCreate(id) : new CScreen();
}

class GameScreen : public ScreenTest, public testing::WithParamInterface<int> {
 protected:
  GameScreen() : ScreenTest(Factory) {}

  void SetUp() override {
    ScreenTest::SetUp();
    if (HasFatalFailure()) return;
    std::filesystem::create_directories("art/autobitmaps");
    GameSetOnTopQuery(nullptr);
    AppSettingsGet() = AppSettings{true, true, false, false, false};
    GameGet() = GameState{};
    Layout("main_buttons", {1, 2, 3, 4, 9, 15, 30});
    Layout("paused", {1});
    // Logo images of distinct sizes: the pair of each renderer, placed by "logoa.bmp".
    Image("logoa.bmp", 100, 40);
    Image("logob.bmp", 100, 40);
    Image("logosa.bmp", 60, 20);
    Image("logosb.bmp", 60, 20);
    GfxSetRenderer(GetParam());
    ASSERT_EQ(GfxInit(), 1);
    for (const char* name : {"logoa", "logob", "logosa", "logosb"}) {
      ASSERT_NE(BitmapAdd((std::string("art\\autobitmaps\\") + name + ".bmp").c_str()), nullptr);
    }
    GameLogoReset();
    BoardDrawSetSink(Record);
    InputReset();
    ScreenReplace(SCREEN_GAME);
    g_drawn.clear();
  }

  void TearDown() override {
    // The screens go while the renderer and the images they hold are still there.
    ScreenDestroyAll();
    ButtonsDestroyAll();
    BoardDrawSetSink(nullptr);
    GameLogoReset();
    BitmapReleaseAll();
    GfxShutdown();
    InputReset();
    ScreenTest::TearDown();
  }

  static void Layout(const std::string& name, const std::vector<int>& ids) {
    WriteCaptionedLayout(name, ids, name + "/");
  }
  static void Image(const std::string& name, int width, int height) {
    ImagePixels picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<size_t>(width) * height, 0xFF336699u);
    ASSERT_TRUE(ImageWriteFile(("art/autobitmaps/" + name).c_str(), ImageEncodeBmp24(picture)));
  }
  static void Frame() {
    ScreenUpdateAll(16);
    g_drawn.clear();
    ScreenDrawAll(16);
  }
  // The logo draws of the last frame (every draw not of the board's tile images).
  static std::vector<Drawn> LogoDraws() {
    std::vector<Drawn> logo;
    for (const Drawn& d : g_drawn) {
      if (d.path.find("logo") != std::string::npos) logo.push_back(d);
    }
    return logo;
  }
};

TEST_P(GameScreen, MenuButtonsOpenTheirScreens) {
  const struct {
    int button, screen;
  } cases[] = {{1, SCREEN_NEW_GAME}, {2, SCREEN_OPTIONS}, {3, SCREEN_EXIT}};
  for (const auto& c : cases) {
    Click(c.button);
    EXPECT_EQ(Stack(), (std::vector<int>{1, c.screen}));
    ScreenPop();
  }
  Click(4);  // a HUD field: nothing
  EXPECT_EQ(Stack(), (std::vector<int>{1}));
}

TEST_P(GameScreen, EscapePausesOnlyFromTheTopAndAClickResumes) {
  StartGame(0, false);
  InputGet().keys[VK_CODE_ESCAPE] = InputGet().taps[VK_CODE_ESCAPE] = 1;
  Frame();
  ASSERT_EQ(Stack(), (std::vector<int>{1, 11}));
  InputGet().keys[VK_CODE_ESCAPE] = InputGet().taps[VK_CODE_ESCAPE] = 1;  // again while the pause page is up
  Frame();
  Frame();
  EXPECT_EQ(Stack(), (std::vector<int>{1, 11}));
  Click(1);
  EXPECT_EQ(Stack(), (std::vector<int>{1}));
}

TEST_P(GameScreen, LogoSwaysOverTheIdleBoardWithTheRenderersImages) {
  const bool d3d = GetParam() == GFX_RENDERER_D3D;
  const CBoard& board = BoardGet();
  ASSERT_TRUE(GameGet().idle);
  // The centre comes from the size of "logoa.bmp" (100 x 40) under both renderers.
  const int cx = board.left + (board.right - board.left - 200) / 2;
  const int cy = board.top + (board.bottom - board.top - 40) / 2;
  float a1 = 0.0f, a2 = 0.0f;
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    Frame();
    std::vector<Drawn> logo = LogoDraws();
    ASSERT_EQ(logo.size(), 2u);
    EXPECT_NE(logo[0].path.find(d3d ? "logoa.bmp" : "logosa.bmp"), std::string::npos);
    EXPECT_NE(logo[1].path.find(d3d ? "logob.bmp" : "logosb.bmp"), std::string::npos);
    const int x = cx - static_cast<int>(std::sin(57.288352966308594f * a1) * -60.0f);
    const int y = cy - static_cast<int>(std::sin(57.288352966308594f * a2) * -40.0f);
    EXPECT_EQ(logo[0].x, x);
    EXPECT_EQ(logo[0].y, y);
    EXPECT_EQ(logo[1].x, x + 100);
    EXPECT_EQ(logo[1].y, y);
    GameLogoAdvance(&a1, &a2, 16);
  }
  EXPECT_NE(a1, 0.0f);
  // Not while a dialog is on top, and not during a game.
  Click(1);
  Frame();
  EXPECT_TRUE(LogoDraws().empty());
  ScreenPop();
  StartGame(0, false);
  Frame();
  EXPECT_TRUE(LogoDraws().empty());
  EXPECT_FALSE(g_drawn.empty());  // the board itself still draws
}

TEST_P(GameScreen, TheGravityIndicatorShowsOnlyWhileAGameIsPlayed) {
  EXPECT_FALSE(Visible(30));  // the idle board
  for (uint32_t type : {0u, 4u}) {
    SCOPED_TRACE(type);
    StartGame(type, false);
    EXPECT_TRUE(Visible(30));
    SetGravity(3);
    LoadLevel(1);
    EXPECT_TRUE(Visible(30));
    Frame();
    EnterIdleBoard();
    EXPECT_FALSE(Visible(30));
  }
}

TEST_P(GameScreen, SwayAnglesWrapBelow360) {
  float a1 = 359.99f, a2 = 10.0f;
  GameLogoAdvance(&a1, &a2, 1000);
  EXPECT_FLOAT_EQ(a1, 359.99f + 0.07f - 360.0f);
  EXPECT_FLOAT_EQ(a2, 10.05f);
}

TEST_P(GameScreen, LeavingSavesTheRecordAndTheFirstRunsHighScores) {
  ScreenDestroyAll();
  std::vector<uint8_t> record, scores;
  ASSERT_TRUE(FileReadAll("resources/gamestate.dat", record));
  EXPECT_EQ(record.size(), 388u);
  GameStateRecord decoded{};
  ProgressRecordDecode(record.data(), record.size(), decoded);
  EXPECT_EQ(decoded.customCursor, 0);  // the settings of the moment
  EXPECT_EQ(decoded.music, 0);
  ASSERT_TRUE(FileReadAll("resources/hiscoreuser.dat", scores));
  EXPECT_EQ(scores.size(), 584u);
}

INSTANTIATE_TEST_SUITE_P(Renderers, GameScreen,
                         testing::Values(GFX_RENDERER_D3D, GFX_RENDERER_DDRAW),
                         [](const testing::TestParamInfo<int>& info) {
                           return info.param == GFX_RENDERER_D3D ? "d3d" : "ddraw";
                         });
}  // namespace
