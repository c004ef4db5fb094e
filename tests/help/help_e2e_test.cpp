// End-to-end: the helpers a player gets beside the rules, played through the real executable
// headless: tooltips after a rest of the pointer, in the player's language.
#include <gtest/gtest.h>
#include <unistd.h>  // getpid

#include <filesystem>
#include <string>

#include "tests/support/game_run.h"

namespace fs = std::filesystem;

namespace {
std::string Move(int x, int y) {
  return "move " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// The object a dump gives a field (up to its first closing brace: these objects hold no other).
std::string Object(const std::string& dump, const std::string& key) {
  const size_t at = dump.find("\"" + key + "\": {");
  if (at == std::string::npos) return "(none)";
  const size_t start = at + key.size() + 4;
  return dump.substr(start, dump.find('}', start) + 1 - start);
}

class Help : public testing::Test {
 protected:
  void SetUp() override {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    m_root = fs::path(testing::TempDir()) /
             ("tumbrix2_help_" + std::string(info->name()) + "_" + std::to_string(getpid()));
    RunFolderMake(m_root, RUN_FOLDER_FRESH_SAVES);
    GameEnvironmentSet("");
  }
  void TearDown() override {
    GameEnvironmentSet("");
    if (!HasFailure()) fs::remove_all(m_root);
  }
  int Run(const std::string& scriptText, const std::string& options = "") {
    return GameRun(m_root, options + " " + GameScript(m_root, ++m_runs, scriptText), &m_errors);
  }
  // The first run shows the introduction; leaving at once saves the first-run record.
  void FirstRun() { ASSERT_EQ(Run("wait 3300\nquit\n"), 0) << m_errors; }
  std::string Dump(const std::string& name) { return ReadText(m_root / name); }

  fs::path m_root;
  std::string m_errors;
  int m_runs = 0;
};

TEST_F(Help, TooltipShowsAfterARestInThePlayersLanguageAndGoesAtAPress) {
  FirstRun();
  struct Case {
    const char* environment;
    const char* text;
  };
  const Case cases[] = {{"", "Start a new game"}, {"LANGUAGE=de", "Ein neues Spiel beginnen"}};
  for (const Case& c : cases) {
    GameEnvironmentSet(c.environment);
    // New Game on the game screen's menu; the options button below it; a press.
    const std::string script = "wait 3300\n" + Move(54, 92) + "wait 400\ndump early.json\n" +
                               "wait 400\ndump shown.json\n" + Move(300, 300) +
                               "frames 2\ndump off.json\n" + Move(54, 92) +
                               "wait 800\ndown\nframes 1\ndump pressed.json\n";
    for (const char* renderer : {"d3d", "ddraw"}) {
      ASSERT_EQ(Run(script, std::string("--renderer ") + renderer), 0) << m_errors;
      const std::string text = std::string("{\"text\": \"") + c.text + "\", ";
      EXPECT_EQ(text + "\"visible\": false}", Object(Dump("early.json"), "tooltip"));
      EXPECT_EQ(text + "\"visible\": true}", Object(Dump("shown.json"), "tooltip")) << renderer;
      EXPECT_EQ("{\"text\": \"\", \"visible\": false}", Object(Dump("off.json"), "tooltip"));
      EXPECT_EQ(text + "\"visible\": false}", Object(Dump("pressed.json"), "tooltip"));
    }
  }
}

}  // namespace
