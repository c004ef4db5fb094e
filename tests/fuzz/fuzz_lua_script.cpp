// libFuzzer target: Lua scripts with `include` lines, compiled by the script host (not run: a
// fuzzed script could do anything the standard libraries allow). The input is cut at each line
// "--8<--" into the scripts a, b and c of a scratch script folder; a is loaded.
#include <string>

#include "script/script.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = FuzzScratch("lua_script");
  static bool started = false;
  if (!started) {
    ScriptHostInit();
    ScriptSetFolder(folder.substr(0, folder.size() - 1).c_str());
    started = true;
  }
  std::string text(reinterpret_cast<const char*>(data), size);
  const std::string cut = "\n--8<--\n";
  const char* names[] = {"a", "b", "c"};
  size_t start = 0;
  for (int part = 0; part < 3; ++part) {
    size_t end = part < 2 ? text.find(cut, start) : std::string::npos;
    std::string piece =
        start > text.size() ? std::string() : text.substr(start, end == std::string::npos ? end : end - start);
    FuzzPut(folder + names[part] + ".lua", reinterpret_cast<const uint8_t*>(piece.data()),
            piece.size());
    start = end == std::string::npos ? text.size() + 1 : end + cut.size();
  }
  ScriptInstance* instance = ScriptInstanceCreate("a");
  ScriptInstanceDestroy(instance);
  return 0;
}
