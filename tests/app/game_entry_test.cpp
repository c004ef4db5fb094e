// The registration's check: a table filled by name passes, and every kind of wrong table is
// refused with a text that names what is wrong; GameRegister stops the program on one.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/game_entry.h"
#include "app/screen.h"

namespace {

// Hands out a new screen that the caller owns: the last test deletes the one it gets back through
// ScreenCreate.
CScreen* MakeScreen() { return new CScreen(); }

// Ids 1 and 2 exist and 3 does not; the tests use 3, 5 and 7 as ids outside this table.
const GameScreenEntry kScreens[] = {{1, MakeScreen}, {2, MakeScreen}};
const char* const kFiles[] = {"resources/a.but", "resources/b.but"};

// Builds a table that passes the check. Each bad case starts from it and spoils one thing, so the
// reported problem can be put down to that change.
GameEntryPoints GoodGame() {
  GameEntryPoints game;
  game.name = "Test Game";
  game.program = "test-game_2.0";
  game.version = "1.0";
  game.SetRequiredFiles(kFiles);
  game.SetScreens(kScreens);
  // Has to be an id in kScreens, or the check would refuse the table for its first screen.
  game.firstScreen = 2;
  return game;
}

TEST(GameEntry, AGoodTableHasNoProblemAndTheArraysCarryTheirCounts) {
  const GameEntryPoints game = GoodGame();
  EXPECT_EQ(GameEntryProblem(game), "");
  EXPECT_EQ(game.screenCount, 2);
  EXPECT_EQ(game.requiredFileCount, 2);
  EXPECT_EQ(game.create, nullptr);  // what is not set starts empty
}

TEST(GameEntry, ABadTableIsRefusedWithItsProblemNamed) {
  // The two entries with id 1 stand apart, with 3 between them, so comparing neighbours alone
  // would miss the duplicate.
  static const GameScreenEntry kTwice[] = {{1, MakeScreen}, {3, MakeScreen}, {1, MakeScreen}};
  static const GameScreenEntry kMessage[] = {{1, MakeScreen}, {SCREEN_MESSAGE, MakeScreen}};
  static const GameScreenEntry kZero[] = {{0, MakeScreen}};
  static const GameScreenEntry kNegative[] = {{-4, MakeScreen}};
  static const GameScreenEntry kNoMaker[] = {{2, nullptr}};
  static const char* const kEmptyFile[] = {"resources/a.but", ""};
  struct Case {
    const char* what;
    std::function<void(GameEntryPoints*)> spoil;
    const char* problem;
  };
  // Where a replaced screen table has no id 2, the duplicate and message cases also move
  // firstScreen to 1, which keeps the first screen valid. The id 0 and id -4 cases leave it at 2,
  // so they also need a reserved id to be reported ahead of a missing first screen.
  const Case cases[] = {
      {"no name", [](GameEntryPoints* g) { g->name = nullptr; }, "no name"},
      {"empty name", [](GameEntryPoints* g) { g->name = ""; }, "no name"},
      {"no program", [](GameEntryPoints* g) { g->program = nullptr; }, "no program name"},
      {"program with a slash", [](GameEntryPoints* g) { g->program = "../up"; }, "\"../up\""},
      {"hidden program", [](GameEntryPoints* g) { g->program = ".game"; }, "\".game\""},
      {"program with a space", [](GameEntryPoints* g) { g->program = "my game"; }, "\"my game\""},
      {"no version", [](GameEntryPoints* g) { g->version = nullptr; }, "no version"},
      {"files without a list",
       [](GameEntryPoints* g) { g->requiredFiles = nullptr; }, "required files"},
      {"negative file count", [](GameEntryPoints* g) { g->requiredFileCount = -1; }, "required files"},
      {"an empty file name",
       [](GameEntryPoints* g) { g->SetRequiredFiles(kEmptyFile); }, "required file 1 is empty"},
      {"no screens", [](GameEntryPoints* g) { g->screens = nullptr; }, "no screen table"},
      {"screen count 0", [](GameEntryPoints* g) { g->screenCount = 0; }, "no screen table"},
      {"duplicate id", [](GameEntryPoints* g) { g->SetScreens(kTwice); g->firstScreen = 1; },
       "screen id 1 is in the table twice"},
      {"the message screen's id",
       [](GameEntryPoints* g) { g->SetScreens(kMessage); g->firstScreen = 1; },
       "screen id 11 is reserved"},
      {"id 0", [](GameEntryPoints* g) { g->SetScreens(kZero); }, "screen id 0 is reserved"},
      {"negative id", [](GameEntryPoints* g) { g->SetScreens(kNegative); },
       "screen id -4 is reserved"},
      {"no constructor", [](GameEntryPoints* g) { g->SetScreens(kNoMaker); },
       "screen id 2 has no constructor"},
      {"first screen not in the table", [](GameEntryPoints* g) { g->firstScreen = 7; },
       "the first screen 7 is not in the table"},
      {"first screen the message screen",
       [](GameEntryPoints* g) { g->firstScreen = SCREEN_MESSAGE; }, "the first screen 11"},
  };
  for (const Case& c : cases) {
    // A fresh table for each case keeps one case's damage out of the next.
    GameEntryPoints game = GoodGame();
    c.spoil(&game);
    const std::string problem = GameEntryProblem(game);
    // Looks for a fragment, so the rest of the wording may change as long as the offending name,
    // id or index is still in it.
    EXPECT_NE(problem.find(c.problem), std::string::npos)
        << c.what << ": \"" << problem << "\", expected it to say \"" << c.problem << "\"";
  }
}

// Zero, negative ids and SCREEN_MESSAGE (11) are refused. 12 is free, so the reservation does not
// run on upwards from the message screen.
TEST(GameEntry, ReservedIdsAreTheEnginesOwn) {
  EXPECT_TRUE(GameScreenIdIsReserved(0));
  EXPECT_TRUE(GameScreenIdIsReserved(-1));
  EXPECT_TRUE(GameScreenIdIsReserved(SCREEN_MESSAGE));
  EXPECT_FALSE(GameScreenIdIsReserved(1));
  EXPECT_FALSE(GameScreenIdIsReserved(12));
}

TEST(GameEntryDeathTest, RegisteringABadTableStopsTheProgramAndSaysWhy) {
  GameEntryPoints game = GoodGame();
  game.firstScreen = 5;
  // The statement runs in a child process, so the refused table does not become this process's
  // registration. The text is matched as a pattern against the child's error output.
  EXPECT_DEATH(GameRegister(game), "test-game_2.0: the game's registration is wrong: the first "
                                   "screen 5 is not in the table");
}

TEST(GameEntry, ARegisteredTableIsTheEnginesCopy) {
  GameEntryPoints game = GoodGame();
  GameRegister(game);
  // Changes only the local struct's pointer. A registration that kept a reference to this struct
  // would now show the new name.
  game.name = "changed after";
  EXPECT_STREQ(GameRegistered().name, "Test Game");
  EXPECT_EQ(GameRegistered().firstScreen, 2);
  CScreen* made = ScreenCreate(1);  // the factory makes the table's screens
  EXPECT_NE(made, nullptr);
  delete made;
  // Id 3 is not in the registered table, so the factory answers with null.
  EXPECT_EQ(ScreenCreate(3), nullptr);
}

}  // namespace
