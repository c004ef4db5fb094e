// Per-user settings beyond the game state record, whose layout stays as it is: the text file
// $XDG_CONFIG_HOME/<program>/settings.ini (default ~/.config/<program>/), one `key=value` a line.
// Blank lines and lines starting with # or ; are comments. Keys are letters, digits, '_', '-' and
// '.'; the first line of a key counts. A missing, unreadable or damaged file (or value) gives
// each caller its default; nothing of it is lost when the file is written again (one that is
// there but cannot be read, or is longer than 1 MiB, is not written at all).
//   UserSettingsLoad     reads the file (forgets what was set before)
//   UserSettingsGet      the text of a key; false when the file has no such key
//   UserSettingsGetInt   a key as a whole number within [low, high]; the default otherwise
//   UserSettingsSet      sets a key (added at the end when new)
//   UserSettingsSave     rewrites the file: a temporary renamed into place, comments, unknown keys
//                        and lines it cannot read kept where they were
//   UserSettingsPath     the file's path ("" when there is no configuration folder)
#pragma once

#include <string>

bool UserSettingsLoad();  // false when there is no file (or it cannot be read): all defaults
bool UserSettingsGet(const char* key, std::string* value);
int UserSettingsGetInt(const char* key, int fallback, int low, int high);
void UserSettingsSet(const char* key, const std::string& value);
void UserSettingsSetInt(const char* key, int value);
bool UserSettingsSave();
std::string UserSettingsPath();
void UserSettingsReset();  // forgets every line (tests)
