// End-to-end: a played game leaves a replay in the player's folder, and `--replay FILE --verify`
// plays it through the executable's rules: the true file verifies, a changed move or score, a
// file cut short, garbage and a replay of other rules are refused with exit 1 and a message.
#include <gtest/gtest.h>
#include <unistd.h>  // getpid

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "game/level_file.h"
#include "tests/support/game_run.h"

namespace fs = std::filesystem;

namespace {
std::string Click(int x, int y) {
  return "click " + std::to_string(x) + " " + std::to_string(y) + "\nwait 800\n";
}

std::vector<fs::path> ReplaysIn(const fs::path& root) {
  std::vector<fs::path> found;
  std::error_code failed;
  for (const auto& entry : fs::directory_iterator(root / "game/replays", failed)) {
    found.push_back(entry.path());
  }
  return found;
}

class ReplayRun : public testing::Test {
 protected:
  void SetUp() override {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    m_root = fs::path(testing::TempDir()) /
             ("tumbrix2_replay_" + std::string(info->name()) + "_" + std::to_string(getpid()));
    RunFolderMake(m_root, RUN_FOLDER_FRESH_SAVES);
    ASSERT_EQ(GameRun(m_root, GameScript(m_root, 100, "wait 3300\nquit\n")), 0);  // first run
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(m_root);
  }

  int Play(const std::string& script) {
    return GameRun(m_root, GameScript(m_root, ++m_runs, script), &m_errors);
  }
  // `--verify` of a file; its message in *message.
  int Verify(const fs::path& file, std::string* message) {
    return GameRun(m_root, "--replay '" + file.string() + "' --verify", message);
  }

  fs::path m_root;
  std::string m_errors;
  int m_runs = 0;
};

// A hard Against the Clock game (twenty seconds) with drags over the board: slow and quick ones,
// some while tiles die, a pause in the middle.
std::string TimedGameScript() {
  std::string script = "wait 3500\n" + Click(54, 92) + Click(400, 222) + Click(400, 350);
  const int spots[][4] = {{180, 120, 240, 120}, {300, 200, 300, 260}, {420, 330, 360, 330},
                          {520, 150, 520, 90},  {260, 420, 320, 420}, {610, 260, 610, 320},
                          {150, 300, 150, 240}, {470, 460, 410, 460}, {350, 100, 350, 160}};
  int n = 0;
  for (int round = 0; round < 3; ++round) {
    for (const auto& s : spots) {
      script += "drag " + std::to_string(s[0]) + " " + std::to_string(s[1]) + " " +
                std::to_string(s[2]) + " " + std::to_string(s[3]) + " " +
                std::to_string(n % 3 == 0 ? 40 : 200) + "\nwait " + std::to_string(n % 4 * 150) +
                "\n";
      if (++n == 10) script += "key ESC\nwait 700\nkey ENTER\nwait 100\n";
    }
  }
  return script + "wait 30000\ndump end.json\nquit\n";
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}
}  // namespace

TEST_F(ReplayRun, ATimedGameVerifiesAndEveryChangeIsRefused) {
  ASSERT_EQ(Play(TimedGameScript()), 0) << m_errors;
  const std::string dump = ReadText(m_root / "end.json");
  ASSERT_NE(dump.find("\"screens\": [1, 8]"), std::string::npos) << "the game did not run out";
  const std::vector<fs::path> written = ReplaysIn(m_root);
  ASSERT_EQ(written.size(), 1u);
  const std::string text = ReadText(written[0]);
  EXPECT_LT(text.size(), 2000u) << "a replay is a small file";
  ASSERT_NE(text.find("\nmove "), std::string::npos);
  ASSERT_NE(text.find("\ncovered "), std::string::npos) << "the pause is in the replay";

  std::string message;
  EXPECT_EQ(Verify(written[0], &message), 0) << message;

  // A move on another line, a higher score, the file cut short, garbage, other rules.
  const size_t move = text.find("\nmove ");
  const size_t lineEnd = text.find('\n', move + 1);
  std::string otherMove = text;
  std::string moveLine = text.substr(move + 1, lineEnd - move - 1);
  const bool row = moveLine.find(" row ") != std::string::npos;
  const size_t lineAt = moveLine.rfind(' ', moveLine.rfind(' ') - 1) + 1;
  const int line = std::stoi(moveLine.substr(lineAt));
  moveLine = moveLine.substr(0, lineAt) + std::to_string((line + 3) % (row ? 9 : 12)) +
             moveLine.substr(moveLine.rfind(' '));
  otherMove.replace(move + 1, lineEnd - move - 1, moveLine);
  const size_t end = text.rfind("\nend ");
  const std::string endLine = text.substr(end + 1);
  const std::string higher =
      text.substr(0, end + 1) + endLine.substr(0, endLine.rfind(' ')) + " " +
      std::to_string(std::stoi(endLine.substr(endLine.rfind(' ') + 1)) + 100) + "\n";
  struct Case {
    const char* name;
    std::string text;
    const char* says;
  };
  const Case cases[] = {
      {"other_move", otherMove, "not a true record"},
      {"higher_score", higher, "not a true record"},
      {"cut_short", text.substr(0, text.size() / 2), "damaged"},
      {"garbage", std::string("\x7f" "ELF\x01\x02\x03 garbage\0\xff", 16), "damaged"},
      {"empty", "", "damaged"},
      {"other_rules", Replace(text, "\nrules 1\n", "\nrules 99\n"), "rules 99"},
  };
  for (const Case& c : cases) {
    const fs::path file = m_root / (std::string(c.name) + ".txt");
    WriteText(file, c.text);
    EXPECT_EQ(Verify(file, &message), 1) << c.name;
    EXPECT_NE(message.find(c.says), std::string::npos) << c.name << ": " << message;
  }
  EXPECT_NE(Verify(m_root / "no_such_replay.txt", &message), 0);

  // Watched on the game screen, the game unfolds as recorded, to the file's score, and is not
  // recorded again. A file --verify refuses is refused before the window, with its message.
  const std::string stored = std::to_string(std::stoi(endLine.substr(endLine.rfind(' ') + 1)));
  // A frame that came after a long stall (its clock went on by most of a second) plays too.
  std::string stalled = text;
  const size_t timeAt = stalled.find("\ntime ") + 1;
  const size_t timeEnd = stalled.find('\n', timeAt);
  std::istringstream timeWords(stalled.substr(timeAt + 5, timeEnd - timeAt - 5));
  unsigned frameMs = 0, clockMs = 0, count = 0;
  timeWords >> frameMs >> clockMs >> count;
  ASSERT_GE(count, 3u);
  const std::string ms = std::to_string(frameMs) + " ";
  stalled.replace(timeAt, timeEnd - timeAt,
                  "time " + ms + std::to_string(clockMs) + " " + std::to_string(count / 2) +
                      "\ntime " + ms + "900 1\ntime " + ms + std::to_string(clockMs) + " " +
                      std::to_string(count - count / 2 - 1));
  const fs::path stalledFile = m_root / "stalled.txt";
  WriteText(stalledFile, stalled);
  EXPECT_EQ(Verify(stalledFile, &message), 0) << message;
  // The run's own seed (a live run always has one) does not deal the replay's board.
  ASSERT_EQ(GameRun(m_root, "--seed 5 --replay '" + stalledFile.string() + "' " +
                                GameScript(m_root, 90, "wait 40000\ndump watched.json\nquit\n"),
                    &message),
            0)
      << message;
  const std::string watched = ReadText(m_root / "watched.json");
  EXPECT_NE(watched.find("\"screens\": [1, 8]"), std::string::npos) << "the replay did not end";
  EXPECT_NE(watched.find("\"score\": " + stored + ","), std::string::npos) << watched.substr(0, 600);
  EXPECT_EQ(ReplaysIn(m_root).size(), 1u) << "a watched replay is recorded again";
  for (const char* name : {"garbage", "other_rules"}) {
    const fs::path file = m_root / (std::string(name) + ".txt");
    EXPECT_EQ(GameRun(m_root, "--replay '" + file.string() + "' " +
                                  GameScript(m_root, 91, "wait 1000\ndump no.json\nquit\n"),
                      &message),
              1)
        << name;
    EXPECT_NE(message.find(name[0] == 'g' ? "damaged" : "rules 99"), std::string::npos) << message;
  }
  EXPECT_FALSE(fs::exists(m_root / "no.json")) << "a refused replay opened the game";
}

TEST_F(ReplayRun, ATargetLevelVerifies) {
  // Level 1 of the easy group is a board that one move clears (column 2, from row 5 up).
  ASSERT_TRUE(CraftedLevelWrite(m_root / "game" / LevelFileName(0, false)));
  ASSERT_EQ(Play("wait 3500\n" + Click(54, 92) + Click(400, 286) + Click(400, 174) +
                 Click(400, 376) + "move 232 309\nframes 2\ndrag 232 309 232 259 300\nwait 4000\n"
                 "dump end.json\nquit\n"),
            0)
      << m_errors;
  ASSERT_NE(ReadText(m_root / "end.json").find("\"screens\": [1, 9]"), std::string::npos)
      << "the level was not completed";
  const std::vector<fs::path> written = ReplaysIn(m_root);
  ASSERT_EQ(written.size(), 1u);
  std::string message;
  EXPECT_EQ(Verify(written[0], &message), 0) << message;
  EXPECT_NE(ReadText(written[0]).find("\nend "), std::string::npos);
}

TEST_F(ReplayRun, ARelaxedGameWithHintsAndUndoEndedFromThePauseVerifies) {
  std::string script = "wait 3500\n" + Click(54, 92) + Click(400, 158) + "wait 1500\n";
  const int spots[][4] = {{180, 120, 240, 120}, {300, 200, 300, 260}, {420, 330, 360, 330},
                          {520, 150, 520, 90},  {260, 420, 320, 420}, {610, 260, 610, 320}};
  for (int round = 0; round < 2; ++round) {
    for (const auto& s : spots) {
      script += "drag " + std::to_string(s[0]) + " " + std::to_string(s[1]) + " " +
                std::to_string(s[2]) + " " + std::to_string(s[3]) + " 150\nwait 300\n";
    }
    script += "key U\nwait 700\nkey H\nwait 300\nkey U\nwait 700\n";
  }
  // The pause page's End Game ends the game with its result page.
  ASSERT_EQ(Play(script + "key ESC\nwait 600\nclick 400 366\nwait 1000\ndump end.json\nquit\n"), 0)
      << m_errors;
  ASSERT_NE(ReadText(m_root / "end.json").find("\"screens\": [1, 9]"), std::string::npos)
      << "the game did not end";
  const std::vector<fs::path> written = ReplaysIn(m_root);
  ASSERT_EQ(written.size(), 1u);
  const std::string text = ReadText(written[0]);
  EXPECT_NE(text.find("\nundo "), std::string::npos) << text;
  EXPECT_NE(text.find("\nhint "), std::string::npos) << text;
  std::string message;
  EXPECT_EQ(Verify(written[0], &message), 0) << message;
}
