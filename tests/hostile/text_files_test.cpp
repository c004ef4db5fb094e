// Damaged translation tables and layouts with tooltips: the gathering pass, lookups and appends
// over seeded, damaged copies. Whatever a lookup answers must be a text within its buffer, and an
// append must never lose the entries already in the table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/gui/gui_fixture.h"
#include "tests/hostile/mutate.h"

namespace {

class HostileTranslation : public GuiTest {};

TEST_F(HostileTranslation, DamagedTablesAnswerBoundedTextsAndKeepTheirBytes) {
  const char* texts[] = {"Play", "Options", "Quit the game", "a", "Zz"};
  std::string table;
  for (const char* text : texts) {
    table += std::string(TranslationKey(text)) + "\n" + text + "\n->" + text + "!\n20,arial\n";
  }
  const std::vector<uint8_t> good = Bytes(table);
  const std::string path = folder + "/translation.txt";
  Mutator mutator(44);
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE(round);
    std::vector<uint8_t> file = mutator.Damage(good);
    if (round % 10 == 0) file.insert(file.begin() + mutator.Below(file.size() + 1), 9000, 'L');
    if (round % 7 == 0) file.insert(file.begin() + mutator.Below(file.size() + 1), '\0');
    WriteBytes(path, file);
    for (const char* text : texts) {
      const char* extra = nullptr;
      const char* found = TranslationLookup(text, &extra);
      if (found == nullptr) continue;
      ASSERT_LT(std::strlen(found), 4095u);
      ASSERT_NE(extra, nullptr);
      ASSERT_LT(std::strlen(extra), 1023u);
    }
    TranslationAdd("Fresh text", "Neu", "12,arial");
    std::string after = ReadText(path);
    ASSERT_GE(after.size(), file.size());
    ASSERT_EQ(0, std::memcmp(after.data(), file.data(), file.size()));
  }
}

// The gathering pass over damaged layouts: every tooltip it appends is one line, so the table
// that comes out stays in step (a whole number of four-line entries).
TEST_F(HostileTranslation, GatheringDamagedLayoutsWritesWholeEntries) {
  std::vector<LayoutRawRecord> records;
  for (int i = 0; i < 4; ++i) {
    LayoutRawRecord record = ImageRecord(i + 1, 10 * i, 5, "n", "h", "p");
    record.text = Str("Caption " + std::to_string(i));
    record.tooltip = Str("Tip number " + std::to_string(i));
    record.fontName = Str("arial");
    record.fontSize = 12;
    records.push_back(record);
  }
  const std::vector<uint8_t> good = LayoutBytes(records);
  const std::string path = folder + "/translation.txt";
  Mutator mutator(45);
  int gathered = 0;
  for (int round = 0; round < 80; ++round) {
    SCOPED_TRACE(round);
    std::remove(path.c_str());
    WriteBytes(folder + "/menu.but", mutator.Damage(good));
    WriteBytes(folder + "/other.BUT", mutator.Damage(good));
    LayoutGatherTranslations();
    std::string table = ReadText(path);
    size_t lines = 0;
    for (char c : table) lines += c == '\n';
    ASSERT_EQ(lines % 4, 0u) << table;
    gathered += lines > 0;
    ButtonsDestroyAll();
  }
  EXPECT_GT(gathered, 20);  // most damaged copies still hold tooltips before their fault
}

}  // namespace
