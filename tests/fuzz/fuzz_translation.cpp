// libFuzzer target: the translation table read from its file, looked up with texts from the same
// input, and appended to.
#include <string>

#include "i18n/translation.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = FuzzScratch("translation");
  const std::string table = folder + "translation.txt";
  FuzzPut(table, data, size);
  TranslationSetFiles(table.c_str(), folder.c_str());
  // Every line of the input as a text to translate: keys, source texts and replacements alike.
  std::string text(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  for (int count = 0; start <= text.size() && count < 64; ++count) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (line.find('\0') == std::string::npos && !line.empty()) {
      TranslationKey(line.c_str());
      const char* extra = nullptr;
      TranslationLookup(line.c_str(), &extra);
    }
    start = end + 1;
  }
  TranslationAdd("New text", "Neuer Text", "");
  const char* extra = nullptr;
  TranslationLookup("New text", &extra);
  TranslationSetFiles(nullptr, nullptr);
  return 0;
}
