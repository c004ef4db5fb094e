// The player's language: which one the desktop's variables name, the one conversion of catalog
// texts to the engine's encoding, the check a catalog passes before gettext may open it, and
// lookups through the built catalogs with their fall-backs to English.
#include "i18n/language.h"

#include <gtest/gtest.h>
#include <unistd.h>  // getpid

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/support/game_names.h"

namespace fs = std::filesystem;

namespace {
const std::string kCatalogs = std::string(VEXEL_GAME_DIR) + "/locale";

// LANGUAGE is a colon-separated list that wins over the locale, while the locale itself is the
// first non-empty one of LC_ALL, LC_MESSAGES and LANG. A locale of plain C or POSIX switches the
// list off: "de" with LC_ALL "C" gives English, but with "C.UTF-8" it gives German. Unknown
// entries are skipped, so "ja:fr:de" gives French.
TEST(Language, TheDesktopVariablesNameIt) {
  struct Case {
    const char *language, *lcAll, *lcMessages, *lang;
    I18nLanguage expected;
  } cases[] = {
      {nullptr, nullptr, nullptr, nullptr, I18N_ENGLISH},
      {nullptr, nullptr, nullptr, "de_DE.UTF-8", I18N_GERMAN},
      {nullptr, nullptr, "fr_CA.UTF-8", "de_DE.UTF-8", I18N_FRENCH},  // LC_MESSAGES over LANG
      {nullptr, "es_ES@euro", "fr_FR", "de_DE", I18N_SPANISH},         // LC_ALL over both
      {"ja:fr:de", nullptr, nullptr, "en_GB.UTF-8", I18N_FRENCH},      // first one we have
      {"pt_BR:fr", nullptr, nullptr, nullptr, I18N_PORTUGUESE_BRAZIL},
      {nullptr, nullptr, nullptr, "pt_PT.UTF-8", I18N_PORTUGUESE_BRAZIL},  // the Portuguese we have
      {nullptr, nullptr, nullptr, "nl_BE.UTF-8", I18N_DUTCH},
      {nullptr, nullptr, "it_CH", "de_DE", I18N_ITALIAN},
      {"fr", nullptr, nullptr, nullptr, I18N_FRENCH},                  // no locale at all
      {"de", "C", nullptr, nullptr, I18N_ENGLISH},                     // a plain C locale
      {"de", nullptr, nullptr, "POSIX", I18N_ENGLISH},
      {"de", "C.UTF-8", nullptr, nullptr, I18N_GERMAN},                // not plainly C
      {"", "", "", "es_MX.UTF-8", I18N_SPANISH},                       // empty is unset
      {"ja:sv", nullptr, nullptr, "pl_PL", I18N_ENGLISH},              // nothing we have
      {nullptr, nullptr, nullptr, "DE_at", I18N_GERMAN},
      {nullptr, nullptr, nullptr, "den_DK", I18N_ENGLISH},             // not a prefix match
      {nullptr, nullptr, nullptr, "ptBR", I18N_ENGLISH},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, I18nLanguageFromVariables(c.language, c.lcAll, c.lcMessages, c.lang))
        << (c.language ? c.language : "-") << " / " << (c.lcAll ? c.lcAll : "-") << " / "
        << (c.lcMessages ? c.lcMessages : "-") << " / " << (c.lang ? c.lang : "-");
  }
}

TEST(Language, TheOptionsCycleVisitsEveryLanguageOnce) {
  std::string cycle = "auto";
  for (const char* choice = I18nNextChoice("auto"); std::strcmp(choice, "auto") != 0;
       choice = I18nNextChoice(choice)) {
    cycle += std::string(" ") + choice;
    // Ends the test if the cycle never comes back to "auto"; each pass adds at least the space,
    // and the whole cycle is 28 characters long.
    ASSERT_LT(cycle.size(), 100u);
    I18nLanguage language;
    // Fatal on failure, because language has no value of its own and is compared next.
    ASSERT_TRUE(I18nLanguageFromCode(choice, &language)) << choice;
    EXPECT_EQ(language, I18nLanguageForChoice(choice)) << choice;  // a saved code is kept
  }
  EXPECT_EQ("auto en de fr es it pt_BR nl", cycle);
  EXPECT_STREQ("en", I18nNextChoice("pt"));  // not a saved code: the cycle starts again
}

TEST(Language, Utf8BecomesTheEngineEncoding) {
  // Some literals are split after a hex escape because the escape takes every hex digit that
  // follows: "\x9Fen" would read the e as part of the number. Well-formed UTF-8 with no
  // counterpart becomes one question mark per character, however many bytes it had, while bytes
  // that are not UTF-8 come back unchanged.
  struct Case {
    const char* utf8;
    const char* expected;
  } cases[] = {
      {"Options", "Options"},
      {"Schlie\xC3\x9F" "en", "Schlie\xDF" "en"},                 // sharp s
      {"Fran\xC3\xA7" "ais \xC5\x93uvre", "Fran\xE7" "ais \x9Cuvre"},  // c-cedilla, oe
      {"\xC2\xA1" "Hola!", "\xA1" "Hola!"},
      {"\xE2\x80\x9Equote\xE2\x80\x9C \xE2\x80\xA6", "\x84quote\x93 \x85"},
      {"a\xE2\x80\xAF!", "a\xA0!"},                            // narrow no-break space
      {"\xE4\xB8\xAD", "?"},                                   // not in the encoding
      {"\xF0\x9F\x98\x80", "?"},                               // four bytes
      {"caf\xE9", "caf\xE9"},                                  // already 8-bit
      {"\xC3", "\xC3"},                                        // cut short
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, I18nUtf8ToEngine(c.utf8)) << c.utf8;
}

// A failed read is recorded but does not stop the caller, since a fatal assertion needs a void
// function. Callers must therefore check the size before indexing.
std::vector<uint8_t> Catalog(const char* code) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(FileReadAll((kCatalogs + "/" + code + "/LC_MESSAGES/tumbrix2.mo").c_str(), bytes));
  return bytes;
}

// Writes the value lowest byte first, so 0x10000 becomes 00 00 01 00. The four bytes must already
// exist; nothing is appended.
void PutWord(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Reads what PutWord writes. The top byte is widened to unsigned first, because 0x80 or more
// shifted by 24 would not fit a signed int.
uint32_t GetWord(const std::vector<uint8_t>& bytes, size_t offset) {
  return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
         uint32_t(bytes[offset + 3]) << 24;
}

TEST(Language, OnlyWholeCatalogsPass) {
  const std::vector<uint8_t> good = Catalog("de");
  // The header is seven 32-bit words, 28 bytes. The words read and overwritten below lie at
  // offsets up to 24, so a shorter file must stop the test here.
  ASSERT_GT(good.size(), 28u);
  EXPECT_TRUE(I18nCatalogValid(good.data(), good.size()));
  // 27 bytes miss the header by one, and 28 hold a header whose tables all lie beyond the end.
  for (size_t size : {size_t(0), size_t(4), size_t(27), size_t(28), good.size() / 2, good.size() - 1})
    EXPECT_FALSE(I18nCatalogValid(good.data(), size)) << "cut to " << size;
  std::vector<uint8_t> garbage(4096, 0xA5);
  EXPECT_FALSE(I18nCatalogValid(garbage.data(), garbage.size()));

  // One header word is replaced at a time. 0xFFFFFFF0 is 16 short of 2^32, so adding a table's
  // length to it in 32 bits would wrap round to a small offset that seems to fit. The good hash
  // size is an odd prime, so one more is even and no longer prime.
  struct Damage {
    const char* what;
    size_t offset;
    uint32_t value;
  } damages[] = {
      {"revision", 4, 0x10000},
      {"string count", 8, 0x7FFFFFFF},
      {"originals beyond the end", 12, 0xFFFFFFF0},
      {"translations beyond the end", 16, 0xFFFFFFF0},
      {"hash size not prime", 20, GetWord(good, 20) + 1},
      {"hash table beyond the end", 24, 0xFFFFFFF0},
  };
  for (const Damage& damage : damages) {
    // A fresh copy each time, so that a rejection can only come from this one word.
    std::vector<uint8_t> bytes = good;
    PutWord(bytes, damage.offset, damage.value);
    EXPECT_FALSE(I18nCatalogValid(bytes.data(), bytes.size())) << damage.what;
  }
  // A string whose length runs past the end, and a full hash table (probed forever).
  std::vector<uint8_t> longString = good;
  // The word at 16 is the offset of the translations table, whose first word is the length of the
  // first translation.
  PutWord(longString, GetWord(good, 16), 0x7FFFFFFF);
  EXPECT_FALSE(I18nCatalogValid(longString.data(), longString.size()));
  std::vector<uint8_t> full = good;
  // A slot of 0 is empty and ends a search; 1 stands for the first string. Every slot is thus
  // valid by itself, and only the lack of an empty one is wrong.
  for (uint32_t i = 0; i < GetWord(good, 20); ++i) PutWord(full, GetWord(good, 24) + 4 * i, 1);
  EXPECT_FALSE(I18nCatalogValid(full.data(), full.size()));
}

// Language and catalog folder belong to the whole process, so each test sets the folder anew and
// puts both back afterwards, even when it fails.
class LanguageLookup : public testing::Test {
 protected:
  void SetUp() override {
    ProgramNamesSet(kGameNames);  // the game's catalogs
    I18nSetCatalogFolder(kCatalogs.c_str());
  }
  void TearDown() override {
    I18nSetLanguage(I18N_ENGLISH);
    I18nSetCatalogFolder(nullptr);
    if (!m_folder.empty()) fs::remove_all(m_folder);
  }
  // Stays empty unless a test makes a folder of its own, which is then deleted at the end.
  fs::path m_folder;
};

TEST_F(LanguageLookup, EachCatalogTranslatesAndEnglishStaysEnglish) {
  struct Case {
    I18nLanguage language;
    const char* english;
    const char* expected;  // engine encoding
  } cases[] = {
      {I18N_GERMAN, "Options", "Optionen"},
      {I18N_GERMAN, "Close", "Schlie\xDF" "en"},
      {I18N_FRENCH, "Award Won!", "M\xE9" "daille gagn\xE9" "e\xA0!"},
      {I18N_SPANISH, "Not Yet!", "\xA1Todav\xED" "a no!"},
      {I18N_ITALIAN, "How to Play", "Come si gioca"},
      {I18N_PORTUGUESE_BRAZIL, "Options", "Op\xE7\xF5" "es"},
      {I18N_DUTCH, "Close", "Sluiten"},
      {I18N_SPANISH, "no such text", "no such text"},  // left out: English
      {I18N_ENGLISH, "Options", "Options"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(I18nSetLanguage(c.language)) << I18nLanguageCode(c.language);
    EXPECT_EQ(c.language, I18nCurrentLanguage());
    EXPECT_STREQ(c.expected, I18nText(c.english)) << I18nLanguageCode(c.language);
  }
  // Switching back and forth gives each language's own text, not the last one's.
  ASSERT_TRUE(I18nSetLanguage(I18N_FRENCH));
  EXPECT_STREQ("Fermer", I18nText("Close"));
  ASSERT_TRUE(I18nSetLanguage(I18N_GERMAN));
  // The UTF-8 lookup keeps the two bytes C3 9F where I18nText gives the single byte DF.
  EXPECT_STREQ("Schlie\xC3\x9F" "en", I18nTextUtf8("Close"));
}

TEST_F(LanguageLookup, AMissingOrDamagedCatalogMeansEnglish) {
  // The process id keeps test processes running side by side out of each other's folder.
  m_folder = fs::temp_directory_path() / ("tumbrix2_locale_" + std::to_string(getpid()));
  fs::create_directories(m_folder / "fr/LC_MESSAGES");
  std::vector<uint8_t> german = Catalog("de");
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"short", std::vector<uint8_t>(german.begin(), german.begin() + 40)},
      {"garbage", std::vector<uint8_t>(2000, 0x5A)},
  };
  I18nSetCatalogFolder(m_folder.c_str());
  for (const auto& c : cases) {
    // The temporary stream empties the old file and is closed at the end of the statement, so the
    // bytes are on file before the switch below reads them.
    std::ofstream(m_folder / "fr/LC_MESSAGES/tumbrix2.mo", std::ios::binary)
        .write(reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size());
    EXPECT_FALSE(I18nSetLanguage(I18N_FRENCH)) << c.what;
    EXPECT_EQ(I18N_ENGLISH, I18nCurrentLanguage()) << c.what;
    EXPECT_STREQ("Close", I18nText("Close")) << c.what;
  }
  EXPECT_FALSE(I18nSetLanguage(I18N_SPANISH));  // no catalog at all
  EXPECT_STREQ("Close", I18nText("Close"));
}

}  // namespace
