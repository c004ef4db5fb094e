// End-to-end: the real executable, headless, in each language the desktop asks for: the title's
// hint, the game screen's HUD, the setup screens, the level start card with the level's name and
// the completion page all come out translated; a missing or damaged catalog gives English and
// the game plays on.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>  // getpid

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/board.h"
#include "app/harness_dump.h"
#include "game/level_file.h"
#include "i18n/language.h"
#include "screens/title_screen.h"
#include "tests/support/game_run.h"

namespace fs = std::filesystem;

namespace {
std::string Click(int x, int y) {
  return "move " + std::to_string(x) + " " + std::to_string(y) + "\nframes 2\nclick " +
         std::to_string(x) + " " + std::to_string(y) + "\nframes 20\n";
}

// The menu path to the first easy target level, and a one-move win on the crafted level below.
const std::string kToTheStartCard =
    Click(54, 92) + Click(400, 286) + Click(400, 174) + "dump start.json\n";
const std::string kPlay = Click(400, 376) + "move 232 309\nframes 2\ndrag 232 309 232 259 300\n" +
                          "wait 2000\ndump done.json\n";

// Static blocks with four annoyed tiles; turning column 2 up clears the board.
void WriteCraftedLevel(const fs::path& gameFolder) {
  ASSERT_TRUE(CraftedLevelWrite(gameFolder / LevelFileName(0, false)));
}

// Whether some button of the dump shows this text (in the engine's encoding).
bool Shows(const std::string& dump, const std::string& text) {
  return dump.find("\"text\": " + DumpQuote(text) + "\n") != std::string::npos ||
         dump.find("\"text\": " + DumpQuote(text) + "}") != std::string::npos;
}

// The pixels of a rectangle of a shot (RGB rows); empty when the file cannot be read.
std::vector<uint8_t> ShotArea(const fs::path& path, int left, int top, int right, int bottom) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) || image.width != 800 ||
      image.height != 600) {
    png_image_free(&image);
    return {};
  }
  std::vector<uint8_t> area;
  for (int y = top; y < bottom; ++y)
    area.insert(area.end(), rgb.begin() + (y * 800 + left) * 3, rgb.begin() + (y * 800 + right) * 3);
  return area;
}

class LanguageRun : public testing::Test {
 protected:
  void SetUp() override {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    m_root = fs::path(testing::TempDir()) /
             ("tumbrix2_language_" + std::string(info->name()) + "_" + std::to_string(getpid()));
    RunFolderMake(m_root, RUN_FOLDER_FRESH_SAVES);
    I18nSetCatalogFolder((std::string(VEXEL_GAME_DIR) + "/locale").c_str());
  }
  void TearDown() override {
    GameEnvironmentSet("");
    I18nSetLanguage(I18N_ENGLISH);
    I18nSetCatalogFolder(nullptr);
    if (!HasFailure()) fs::remove_all(m_root);
  }
  int Run(const std::string& script) {
    return GameRun(m_root, GameScript(m_root, ++m_runs, script), &m_errors);
  }
  std::string Dump(const char* name) { return ReadText(m_root / name); }
  // A game folder with a locale/ of its own in place of the link to the built one.
  fs::path OwnCatalogs() {
    fs::remove(m_root / "game/locale");
    fs::create_directories(m_root / "game/locale/de/LC_MESSAGES");
    return m_root / "game/locale/de/LC_MESSAGES/tumbrix2.mo";
  }

  fs::path m_root;
  std::string m_errors;
  int m_runs = 0;
};

TEST_F(LanguageRun, EveryScreenOfAPlayedLevelSpeaksTheDesktopsLanguage) {
  for (int index = I18N_ENGLISH + 1; index < I18N_LANGUAGE_COUNT; ++index) {
    const I18nLanguage language = static_cast<I18nLanguage>(index);
    std::string code = I18nLanguageCode(language);
    SCOPED_TRACE(code);
    if (code.find('_') == std::string::npos) code += "_XX";  // a country no system has
    RunFolderMake(m_root, RUN_FOLDER_FRESH_SAVES);
    ASSERT_EQ(Run("wait 3300\nquit\n"), 0) << m_errors;  // the first run's introduction
    WriteCraftedLevel(m_root / "game");
    GameEnvironmentSet("LANG=" + code + ".UTF-8");
    ASSERT_EQ(Run("wait 500\ndump title.json\nwait 2800\ndump game.json\n" + kToTheStartCard + kPlay),
              0)
        << m_errors;
    ASSERT_TRUE(I18nSetLanguage(language));
    EXPECT_TRUE(Shows(Dump("title.json"), I18nText(TitleHint(1))));  // the second run's hint
    const std::string game = Dump("game.json");
    for (const char* english : {"MENU", "New Game", "Options", "SCORE", "HIGH SCORE", "AWARDS"})
      EXPECT_TRUE(Shows(game, I18nText(english))) << english;
    EXPECT_FALSE(Shows(game, "New Game"));
    const std::string start = Dump("start.json");
    EXPECT_TRUE(Shows(start, "\"" + std::string(I18nText("Warm Up")) + "\""));
    EXPECT_TRUE(Shows(start, I18nText("Reach the target score to pass the level.")));
    const std::string done = Dump("done.json");
    EXPECT_EQ(DumpField(done, "screens"), "[1, 9]");
    EXPECT_TRUE(Shows(done, I18nText("Level Complete!")));
    GameEnvironmentSet("");
  }
}

// The pictures with words: the title's logo and the pop-ups shown on the introduction's second
// page are drawn in each language, and differ from the English ones exactly where the words do.
TEST_F(LanguageRun, PicturesWithWordsAreDrawnInEachLanguage) {
  struct Area {
    const char* shot;
    const char* english;  // the words drawn there
    int left, top, right, bottom;
  };
  const Area areas[] = {
      {"title", "a puzzle of moods", 150, 262, 650, 308},
      {"popups", "COMBO!", 150, 205, 290, 240},
      {"popups", "CASCADE!", 150, 275, 290, 310},
      {"popups", "ALL CLEAR!", 250, 328, 550, 368},
  };
  // The first run: the title, then the introduction, turned to its second page.
  const std::string script = "wait 500\nshot " + (m_root / "title.png").string() +
                             "\nwait 2800\n" + Click(400, 440) + "shot " +
                             (m_root / "popups.png").string() + "\n";
  std::vector<std::vector<uint8_t>> english;
  for (int index = I18N_ENGLISH; index < I18N_LANGUAGE_COUNT; ++index) {
    const I18nLanguage language = static_cast<I18nLanguage>(index);
    SCOPED_TRACE(I18nLanguageCode(language));
    RunFolderMake(m_root, RUN_FOLDER_FRESH_SAVES);
    GameEnvironmentSet(std::string("LANGUAGE=") + I18nLanguageCode(language) + " LANG=C.UTF-8");
    ASSERT_EQ(Run(script), 0) << m_errors;
    ASSERT_TRUE(I18nSetLanguage(language));
    for (size_t i = 0; i < sizeof areas / sizeof areas[0]; ++i) {
      const Area& a = areas[i];
      const std::vector<uint8_t> pixels =
          ShotArea(m_root / (std::string(a.shot) + ".png"), a.left, a.top, a.right, a.bottom);
      ASSERT_FALSE(pixels.empty()) << a.shot;
      if (language == I18N_ENGLISH) {
        english.push_back(pixels);
        continue;
      }
      const bool sameWords = std::string(I18nText(a.english)) == a.english;
      EXPECT_EQ(sameWords, pixels == english[i]) << a.english << " as " << I18nText(a.english);
    }
  }
}

// German chosen in the options over a French desktop gives, at once, the very picture of a run
// that was German all along and took the same steps (the idle board's logo included).
TEST_F(LanguageRun, ALanguageChosenInTheOptionsRedrawsItsPicturesAtOnce) {
  const std::string toGerman = Click(54, 136) + Click(590, 409) + Click(590, 409) +
                               Click(540, 445) + "wait 500\nshot " +
                               (m_root / "after.png").string() + "\n";
  std::vector<uint8_t> shots[2];
  const char* desktops[2] = {"LANG=fr_FR.UTF-8", "LANG=de_DE.UTF-8"};  // auto, en, de for both
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(desktops[i]);
    RunFolderMake(m_root, RUN_FOLDER_FRESH_SAVES);
    ASSERT_EQ(Run("wait 3300\nquit\n"), 0) << m_errors;
    GameEnvironmentSet(desktops[i]);
    ASSERT_EQ(Run("wait 3300\n" + toGerman), 0) << m_errors;
    shots[i] = ShotArea(m_root / "after.png", 0, 0, 800, 600);
    ASSERT_FALSE(shots[i].empty());
    EXPECT_NE(ReadText(m_root / "config/tumbrix2/settings.ini").find("language=de"),
              std::string::npos);
  }
  EXPECT_TRUE(shots[0] == shots[1]);
}

TEST_F(LanguageRun, AMissingOrDamagedCatalogGivesEnglish) {
  ASSERT_EQ(Run("wait 3300\nquit\n"), 0) << m_errors;
  const fs::path catalog = OwnCatalogs();
  GameEnvironmentSet("LANGUAGE=de LANG=de_DE.UTF-8");
  for (const char* contents : std::initializer_list<const char*>{"", "\x95\x04\x12\xde garbage", nullptr}) {
    if (contents) std::ofstream(catalog, std::ios::binary) << contents;
    if (!contents) fs::remove_all(m_root / "game/locale");
    ASSERT_EQ(Run("wait 3300\ndump game.json\n"), 0) << m_errors;
    const std::string game = Dump("game.json");
    EXPECT_TRUE(Shows(game, "New Game") && Shows(game, "HIGH SCORE"));
  }
}

// The options' language switch: automatic, English, Deutsch, ... applied at once and kept in the
// per-user settings for the next start, whatever the desktop says.
TEST_F(LanguageRun, TheOptionsChoiceIsShownAtOnceAndSurvivesARestart) {
  ASSERT_EQ(Run("wait 3300\nquit\n"), 0) << m_errors;
  GameEnvironmentSet("LANG=fr_FR.UTF-8");
  const std::string options = Click(54, 136), next = Click(590, 409);
  ASSERT_EQ(Run("wait 3300\n" + options + "dump auto.json\n" + next + "dump english.json\n" + next +
                "dump german.json\n"),
            0)
      << m_errors;
  ASSERT_TRUE(I18nSetLanguage(I18N_FRENCH));
  const std::string automatic = Dump("auto.json");
  EXPECT_TRUE(Shows(automatic, I18nText("Language:") + std::string(" ") + I18nText("Automatic")))
      << "the desktop's French";
  EXPECT_TRUE(Shows(automatic, I18nText("Close")));
  I18nSetLanguage(I18N_ENGLISH);
  const std::string english = Dump("english.json");
  EXPECT_TRUE(Shows(english, "Language: English"));
  EXPECT_TRUE(Shows(english, "Close") && Shows(english, "HIGH SCORE") && Shows(english, "Music Volume: 100%"));
  ASSERT_TRUE(I18nSetLanguage(I18N_GERMAN));
  const std::string german = Dump("german.json");
  EXPECT_TRUE(Shows(german, I18nText("Language:") + std::string(" Deutsch")));
  EXPECT_TRUE(Shows(german, I18nText("Close")) && Shows(german, I18nText("HIGH SCORE")));
  EXPECT_TRUE(Shows(german, "Musiklautst\xE4rke: 100\xA0%"));  // the German way to write a percentage
  EXPECT_NE(ReadText(m_root / "config/tumbrix2/settings.ini").find("language=de"), std::string::npos);

  ASSERT_EQ(Run("wait 3300\ndump later.json\n"), 0) << m_errors;
  EXPECT_TRUE(Shows(Dump("later.json"), I18nText("HIGH SCORE")));
}

}  // namespace
