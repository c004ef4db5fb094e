// End-to-end: the daily board. One date deals one board on every run, another date another; the
// first game of a day is its score and later ones are practice; the days in a row count and
// break; the day's replay verifies.
#include <gtest/gtest.h>
#include <unistd.h>  // getpid

#include <filesystem>
#include <string>

#include "tests/support/game_run.h"

namespace fs = std::filesystem;

namespace {
class DailyRun : public testing::Test {
 protected:
  void SetUp() override {
    m_root = fs::path(testing::TempDir()) / ("tumbrix2_daily_" + std::to_string(getpid()));
    RunFolderMake(m_root, RUN_FOLDER_FRESH_SAVES);
    ASSERT_EQ(GameRun(m_root, GameScript(m_root, 100, "wait 3300\nquit\n")), 0);  // first run
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(m_root);
  }

  // A daily game of that date played out (nobody moves: the clock runs out); its end dump.
  std::string PlayOut(const std::string& date) {
    const std::string script = "wait 3500\ndump start.json\nwait 90000\ndump end.json\nquit\n";
    EXPECT_EQ(GameRun(m_root, "--daily " + date + " " + GameScript(m_root, ++m_runs, script),
                      &m_errors),
              0)
        << m_errors;
    return ReadText(m_root / "end.json");
  }
  // The board's kinds at the start (the dump's "board" object, over several lines).
  std::string Board() {
    const std::string dump = ReadText(m_root / "start.json");
    const size_t at = dump.find("\"board\":");
    const size_t end = dump.find("\"buttons\":", at);
    return at == std::string::npos || end == std::string::npos ? "" : dump.substr(at, end - at);
  }
  std::string Daily() { return ReadText(m_root / "game/resources/daily.ini"); }
  // The text of a shown caption that starts so ("" when none shows it).
  static std::string Line(const std::string& dump, const std::string& start) {
    const std::string key = "\"text\": \"" + start;
    for (size_t at = dump.find(key); at != std::string::npos; at = dump.find(key, at + 1)) {
      const size_t begin = dump.rfind('\n', at);
      const std::string line = dump.substr(begin + 1, dump.find('\n', at) - begin - 1);
      if (line.find("\"visible\": true") == std::string::npos) continue;
      const size_t text = at + 9;
      return dump.substr(text, dump.find('"', text) - text);
    }
    return "";
  }

  fs::path m_root;
  std::string m_errors;
  int m_runs = 0;
};
}  // namespace

TEST_F(DailyRun, OneDateOneBoardOneScoredTryAndTheDaysInARow) {
  const std::string first = PlayOut("2027-01-05");
  ASSERT_NE(first.find("\"screens\": [1, 8]"), std::string::npos) << "the clock did not run out";
  const std::string board = Board();
  EXPECT_NE(Line(first, "Daily board of 2027-01-05: "), "");
  EXPECT_NE(Line(first, "Days in a row: 1"), "");
  EXPECT_NE(Line(first, "Replay kept as replays/daily-2027-01-05.txt"), "");
  const std::string dayScore = DumpField(DumpField(first, "game"), "score");
  EXPECT_NE(Daily().find("score.2027-01-05="), std::string::npos) << Daily();

  // The same date again: the same board, and a practice try that leaves the day's score.
  const std::string again = PlayOut("2027-01-05");
  EXPECT_EQ(Board(), board);
  EXPECT_NE(Line(again, "Practice: the day's score stays "), "") << again;
  EXPECT_EQ(Line(again, "Daily board of"), "");
  EXPECT_NE(Line(again, "Replay kept as replays/daily-2027-01-05-try2.txt"), "") << again;
  EXPECT_NE(Daily().find("streak=1\n"), std::string::npos) << Daily();

  // The next day: another board, two days in a row; a day missed starts again from one.
  PlayOut("2027-01-06");
  EXPECT_NE(Board(), board);
  EXPECT_NE(Daily().find("streak=2\n"), std::string::npos) << Daily();
  const std::string later = PlayOut("2027-01-08");
  EXPECT_NE(Line(later, "Days in a row: 1"), "");
  EXPECT_NE(Daily().find("streak=1\n"), std::string::npos) << Daily();
  EXPECT_NE(Daily().find("best_streak=2\n"), std::string::npos) << Daily();

  // Every daily game left its replay, and the day's verifies.
  int replays = 0;
  for (const auto& entry : fs::directory_iterator(m_root / "game/replays")) {
    (void)entry;
    ++replays;
  }
  EXPECT_EQ(replays, 4);
  std::string message;
  EXPECT_EQ(GameRun(m_root, "--replay '" + (m_root / "game/replays/daily-2027-01-05.txt").string() +
                                "' --verify",
                    &message),
            0)
      << message;

  // A date that is not one is refused before anything runs.
  EXPECT_EQ(GameRun(m_root, "--daily 2027-02-30", &message), 2);
  EXPECT_NE(message.find("--daily needs a date"), std::string::npos) << message;
  (void)dayScore;
}
