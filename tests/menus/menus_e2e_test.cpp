// End-to-end runs of the real executable over the real game folder, headless: the title hints
// across runs, every options button, the way from a new game to the level start card, the custom
// pointer, and a picture of every menu screen under both renderers (written to build/shots/menus
// for review). Buttons are clicked where the game folder's own layouts put them.
#include <gtest/gtest.h>
#include <unistd.h>    // getpid

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/harness_dump.h"
#include "game/progress.h"
#include "gui/layout.h"
#include "platform/files.h"
#include "screens/title_screen.h"
#include "tests/support/game_run.h"

namespace fs = std::filesystem;

namespace {
// "X Y" a little inside the top-left corner of a button of a layout of the game folder (hit tests
// leave the first row and column out). Empty when the layout or the id is missing.
std::string At(const std::string& layout, int id) {
  return ButtonSpot(VEXEL_GAME_DIR, layout, id);
}

// One button's line of a dump, by id and layout name ("" when absent).
std::string ButtonLine(const std::string& dump, int id, const std::string& layout) {
  std::string key = "{\"id\": " + std::to_string(id) + ", \"layout\": \"RESOURCES/" + layout;
  size_t at = dump.find(key);
  if (at == std::string::npos) return "";
  return dump.substr(at, dump.find('}', at) - at + 1);
}

bool ButtonVisible(const std::string& dump, int id, const std::string& layout) {
  return ButtonLine(dump, id, layout).find("\"visible\": true") != std::string::npos;
}

std::string ButtonText(const std::string& dump, int id, const std::string& layout) {
  std::string line = ButtonLine(dump, id, layout);
  size_t at = line.find("\"text\": ");
  if (at == std::string::npos) return "(none)";
  std::string text = line.substr(at + 8);
  return text.substr(0, text.size() - 1);  // without the closing brace
}

class MenusRun : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* layout : {"main_buttons", "options", "newgame", "startsimple",
                               "levelselect", "start", "completenovice", "title"}) {
      // A game folder without one is a broken build, not a reason to test less.
      ASSERT_FALSE(At(layout, 1).empty()) << "no layout " << layout << " in the game folder";
    }
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    m_root = fs::path(testing::TempDir()) /
             ("tumbrix2_menus_" + std::string(info->name()) + "_" + std::to_string(getpid()));
    RunFolderMake(m_root);
  }
  void TearDown() override {
    if (!m_root.empty()) fs::remove_all(m_root);
  }

  // Runs tumbrix2 headless with the script; the exit code must be 0.
  void Run(const std::string& script, const std::string& arguments = "") {
    std::string errors;
    int status = GameRun(m_root, arguments + " " + GameScript(m_root, ++m_runs, script), &errors);
    ASSERT_EQ(status, 0) << errors;
  }

  // A first run that reaches the game screen and quits, so that later runs are not first runs
  // and the game state file exists.
  void FirstRun() { Run("wait 3300\nquit\n"); }

  GameStateRecord Saved() { return SavedRecordRead(m_root / "game"); }

  void Save(const GameStateRecord& record) { ASSERT_TRUE(SavedRecordWrite(m_root / "game", record)); }

  std::string Dump(const std::string& name) { return ReadText(m_root / (name + ".json")); }

  fs::path m_root;
  int m_runs = 0;
};

TEST_F(MenusRun, TitleHintAdvancesEachRunAndWrapsAfterTheLast) {
  Run("frames 2\ndump first.json\nwait 3300\nquit\n");
  EXPECT_EQ(ButtonText(Dump("first"), 1, "TITLE.BUT"), DumpQuote(TitleHint(0)));
  EXPECT_EQ(Saved().nextHint, 1);
  GameStateRecord record = Saved();
  record.nextHint = 21;
  Save(record);
  Run("frames 2\ndump last.json\nwait 3300\nquit\n");
  EXPECT_EQ(ButtonText(Dump("last"), 1, "TITLE.BUT"), DumpQuote(TitleHint(21)));
  EXPECT_EQ(Saved().nextHint, 0);
  Run("frames 2\ndump wrapped.json\nwait 3300\nquit\n");
  EXPECT_EQ(ButtonText(Dump("wrapped"), 1, "TITLE.BUT"), DumpQuote(TitleHint(0)));
  EXPECT_EQ(DumpField(Dump("wrapped"), "screens"), "[14]");
}

TEST_F(MenusRun, OptionsSwitchRendererMusicPointerAndDisplayMode) {
  FirstRun();
  const std::string o = "options";
  std::string script = "wait 3300\nclick " + At("main_buttons", 2) + "\nwait 300\ndump open.json\n";
  auto step = [&](int id, const std::string& name) {
    script += "click " + At(o, id) + "\nwait 200\ndump " + name + ".json\n";
  };
  step(2, "ddraw");
  step(8, "d3d");
  step(9, "music_off");
  step(10, "music_on");
  step(11, "cursor_off");
  step(12, "cursor_on");
  step(1, "fullscreen");
  step(1, "windowed");
  step(11, "cursor_off_again");
  step(7, "closed");
  Run(script + "quit\n", "--renderer d3d --windowed");

  std::string open = Dump("open");
  EXPECT_EQ(DumpField(open, "screens"), "[1, 2]");
  EXPECT_EQ(DumpField(open, "renderer"), "\"d3d\"");
  EXPECT_TRUE(ButtonVisible(open, 2, "OPTIONS.BUT"));
  EXPECT_FALSE(ButtonVisible(open, 8, "OPTIONS.BUT"));
  EXPECT_TRUE(ButtonVisible(open, 9, "OPTIONS.BUT"));
  EXPECT_TRUE(ButtonVisible(open, 11, "OPTIONS.BUT"));
  struct Case {
    const char* dump;
    const char* field;
    const char* value;
    int shown, hidden;  // options buttons
  } cases[] = {
      {"ddraw", "renderer", "\"ddraw\"", 8, 2},
      {"d3d", "renderer", "\"d3d\"", 2, 8},
      {"music_off", "music", "{\"open\": true, \"playing\": false}", 10, 9},
      {"music_on", "music", "{\"open\": true, \"playing\": true}", 9, 10},
      {"cursor_off", "windowed", "true", 12, 11},
      {"cursor_on", "windowed", "true", 11, 12},
      {"fullscreen", "windowed", "false", 2, 8},
      {"windowed", "windowed", "true", 2, 8},
  };
  for (const Case& c : cases) {
    std::string dump = Dump(c.dump);
    EXPECT_EQ(DumpField(dump, "screens"), "[1, 2]") << c.dump;
    std::string value = DumpField(dump, c.field);
    if (std::string(c.field) == "music") {
      size_t at = dump.find("\"music\": ") + 9;
      value = dump.substr(at, dump.find('}', at) - at + 1);
    }
    EXPECT_EQ(value, c.value) << c.dump;
    EXPECT_TRUE(ButtonVisible(dump, c.shown, "OPTIONS.BUT")) << c.dump;
    EXPECT_FALSE(ButtonVisible(dump, c.hidden, "OPTIONS.BUT")) << c.dump;
  }
  EXPECT_EQ(DumpField(Dump("closed"), "screens"), "[1]");
  // Everything changed is saved at exit.
  GameStateRecord saved = Saved();
  EXPECT_EQ(saved.renderer, 1);
  EXPECT_EQ(saved.music, 1);
  EXPECT_EQ(saved.customCursor, 0);
  EXPECT_EQ(saved.windowed, 1);
}

TEST_F(MenusRun, NewGameToLevelSelectToLevelStartCard) {
  FirstRun();
  GameStateRecord record = Saved();
  record.groupCompleted[0][0] = 1;  // easy target levels done: the level select opens
  record.allClear[0][2] = 1;
  Save(record);
  Run("wait 3300\nclick " + At("main_buttons", 1) + "\nwait 300\ndump newgame.json\n" +
      "click " + At("newgame", 5) + "\nwait 300\ndump simple.json\n" +
      "click " + At("startsimple", 1) + "\nwait 300\ndump select.json\n" +
      "click " + At("levelselect", 33) + "\nframes 1\ndump card_early.json\n" +
      "wait 4000\ndump card.json\n" +
      "click " + At("start", 1) + "\nwait 300\ndump playing.json\nquit\n");
  EXPECT_EQ(DumpField(Dump("newgame"), "screens"), "[1, 5]");
  EXPECT_EQ(DumpField(Dump("simple"), "screens"), "[1, 6]");
  std::string select = Dump("select");
  EXPECT_EQ(DumpField(select, "screens"), "[1, 12]");
  EXPECT_EQ(ButtonText(select, 50, "LEVELSELECT.BUT"), "\"Completed Easy Levels\"");
  EXPECT_EQ(ButtonText(select, 33, "LEVELSELECT.BUT"), "\"00000000\"");
  EXPECT_NE(ButtonLine(select, 33, "LEVELSELECT.BUT"), "");
  std::string early = Dump("card_early");
  EXPECT_EQ(DumpField(early, "screens"), "[1, 10]");
  if (early.find("\"fill_count\": 0,") == std::string::npos) {
    EXPECT_EQ(ButtonLine(early, 1, "START.BUT"), "") << "the card waits for the fill";
  }
  std::string card = Dump("card");
  EXPECT_NE(card.find("\"fill_count\": 0,"), std::string::npos);
  EXPECT_EQ(ButtonText(card, 7, "START.BUT"), "\"03\"");
  std::string playing = Dump("playing");
  EXPECT_EQ(DumpField(playing, "screens"), "[1]");
  EXPECT_NE(playing.find("\"type\": 4, \"idle\": false, \"level\": 2,"), std::string::npos)
      << playing.substr(playing.find("\"game\""), 120);
}

TEST_F(MenusRun, NormalBeforeEasyShowsTheMessageOverTheDifficulties) {
  FirstRun();
  Run("wait 3300\nclick " + At("main_buttons", 1) + "\nwait 300\nclick " + At("newgame", 5) +
      "\nwait 300\nclick " + At("startsimple", 2) + "\nwait 300\ndump message.json\n" +
      "click " + At("completenovice", 1) + "\nwait 300\ndump back.json\n" +
      "click " + At("startsimple", 1) + "\nwait 300\ndump easy.json\nquit\n");
  EXPECT_EQ(DumpField(Dump("message"), "screens"), "[1, 6, 11]");
  EXPECT_EQ(DumpField(Dump("back"), "screens"), "[1, 6]");
  EXPECT_EQ(DumpField(Dump("easy"), "screens"), "[1, 10]");  // easy not done: the card
}

TEST_F(MenusRun, CustomPointerDrawnOnlyUnderTheBlendingRenderer) {
  FirstRun();
  const std::string script = "wait 3300\nmove 400 300\nframes 2\nshot pointer.png\nquit\n";
  std::map<std::string, std::string> shots;
  for (const char* renderer : {"d3d", "ddraw"}) {
    for (int cursor = 0; cursor < 2; ++cursor) {
      GameStateRecord record = Saved();
      record.customCursor = cursor;
      Save(record);
      Run(script, std::string("--windowed --renderer ") + renderer);
      shots[std::string(renderer) + std::to_string(cursor)] = ReadText(m_root / "pointer.png");
      ASSERT_FALSE(shots.rbegin()->second.empty());
    }
  }
  EXPECT_TRUE(shots["d3d0"] != shots["d3d1"]) << "the pointer is drawn under Direct3D";
  EXPECT_TRUE(shots["ddraw0"] == shots["ddraw1"]) << "and never under DirectDraw";
}

// Pictures of every menu screen, for review: build/shots/menus/<renderer>_<nn>_<screen>.png.
// Each must exist and differ from the one before it (the screen really changed).
TEST_F(MenusRun, ShotOfEveryScreenUnderBothRenderers) {
  fs::path out = ShotsFolder(VEXEL_BINARY_DIR) / "menus";
  fs::create_directories(out);
  for (const char* renderer : {"d3d", "ddraw"}) {
    // A new player each time: no first-run marker and no saved game.
    fs::remove_all(m_root / "config");
    fs::create_directories(m_root / "config");
    fs::remove(m_root / "game/resources/gamestate.dat");
    fs::remove(m_root / "game/resources/hiscoreuser.dat");
    std::vector<std::string> names;
    std::string script;
    auto shot = [&](const std::string& name) {
      char prefix[64];
      std::snprintf(prefix, sizeof prefix, "%s_%02d_", renderer, static_cast<int>(names.size()));
      names.push_back(prefix + name + ".png");
      script += "wait 200\nshot " + (out / names.back()).string() + "\n";
    };
    auto click = [&](const std::string& layout, int id) {
      // The wait lets a pushed screen slide in: buttons take no clicks while they move.
      script += "click " + At(layout, id) + "\nwait 300\n";
    };
    // A first run: the introduction over the game screen.
    script += "wait 1000\n";
    shot("title");
    script += "wait 2300\n";
    for (int page = 0; page < 4; ++page) {
      shot("intro" + std::to_string(page));
      click(page == 0 ? "intro" : "intro" + std::to_string(page), 1);
    }
    shot("game");
    click("main_buttons", 2);
    shot("options");
    click("options", 5);
    shot("credits");
    click("credits", 1);
    click("options", 7);
    click("main_buttons", 3);
    shot("exit");
    click("exit", 1);
    click("main_buttons", 1);
    shot("newgame");
    click("newgame", 5);
    shot("startsimple");
    click("startsimple", 2);
    shot("completenovice");
    click("completenovice", 1);
    click("startsimple", 1);
    script += "wait 4000\n";
    shot("start");
    click("start", 1);
    shot("level");
    Run(script + "quit\n", std::string("--windowed --renderer ") + renderer);
    // A later run with the easy group done and the small-board bonus on.
    GameStateRecord record = Saved();
    record.groupCompleted[0][0] = 1;
    record.bonusSmall = 1;
    Save(record);
    script.clear();
    script += "wait 3300\n";
    click("main_buttons", 1);
    shot("newgame_bonus");
    click("newgame_bonus", 5);
    click("startsimple", 1);
    shot("levelselect");
    Run(script + "quit\n", std::string("--windowed --renderer ") + renderer);
    std::string previous;
    for (const std::string& name : names) {
      std::string picture = ReadText(out / name);
      EXPECT_FALSE(picture.empty()) << name;
      EXPECT_TRUE(picture != previous) << name << " shows no change";
      previous = picture;
    }
  }
}
}  // namespace
