// libFuzzer target: a language catalog checked from any bytes; one the check passes is handed to
// gettext and its texts looked up, which must hold for every catalog the check lets through.
#include <filesystem>
#include <string>

#include "i18n/language.h"
#include "platform/program_names.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/game_names.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!I18nCatalogValid(data, size)) return 0;
  static int run = 0;
  ProgramNamesSet(kGameNames);
  // NOTE: gettext keeps a catalog it loaded by its path: each one gets a folder of its own.
  const std::string folder = FuzzScratch("catalog") + std::to_string(run++);
  FuzzPut(folder + "/de/LC_MESSAGES/" + kGameNames.folder + ".mo", data, size);
  I18nSetCatalogFolder(folder.c_str());
  if (I18nSetLanguage(I18N_GERMAN)) {
    for (const char* text : {"Play", "Options", "", "New Game", "Quit"}) {
      I18nText(text);
      I18nTextUtf8(text);
    }
  }
  I18nSetLanguage(I18N_ENGLISH);
  std::filesystem::remove_all(folder);
  return 0;
}
