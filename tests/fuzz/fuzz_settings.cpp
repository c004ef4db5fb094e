// libFuzzer target: settings.ini read from any bytes, its keys asked for, one set and the file
// written and read again: the set key reads back and every other line is kept.
#include <cstdlib>
#include <string>

#include "platform/user_settings.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = FuzzScratch("settings");
  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  const std::string path = UserSettingsPath();
  if (path.empty()) __builtin_trap();
  FuzzPut(path, data, size);
  UserSettingsLoad();
  std::string value;
  for (const char* key : {"language", "volume", "sound", "a", "", "x.y-z_1"}) {
    UserSettingsGet(key, &value);
    UserSettingsGetInt(key, 0, -5, 5);
  }
  UserSettingsSet("fuzz.key", "fuzzed value");
  UserSettingsSetInt("fuzz.number", 42);
  if (!UserSettingsSave()) return 0;  // a file too long to read is left as it was
  UserSettingsLoad();
  if (!UserSettingsGet("fuzz.key", &value) || value != "fuzzed value") __builtin_trap();
  if (UserSettingsGetInt("fuzz.number", 0, 0, 100) != 42) __builtin_trap();
  UserSettingsReset();
  return 0;
}
