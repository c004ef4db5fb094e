// Running the built executable from a test: a private run folder (its own configuration folder
// and game folder, so that saves and first-run markers never touch the build's game folder), the
// command line of a headless run, scripts, and reading what a run left behind.
#pragma once

#include <filesystem>
#include <string>

#include "game/progress.h"  // GameStateRecord

// What RunFolderMake does besides the usual (flags, or-ed).
enum RunFolderFlags {
  // Leaves the saved progress (gamestate.dat, hiscoreuser.dat) out, as on a first run.
  RUN_FOLDER_FRESH_SAVES = 1,
  // Gives game/ an empty fonts/ of its own in place of the link, for tests of the glyph caches.
  RUN_FOLDER_OWN_FONTS = 2,
};

// Makes root afresh with config/ (XDG_CONFIG_HOME) and game/: links to the generated data (not
// the replays a run of the build's game folder left) and a
// copy of resources/ (the game saves there). The copy goes file by file and leaves out "*.tmp":
// other tests' saves come and go in the shared folder meanwhile, and one that has gone is not
// needed.
void RunFolderMake(const std::filesystem::path& root, int flags = 0);

// The shell command that runs the executable headless from root with root/config as its
// configuration folder and data (root/game when empty) as its game folder. Its output is
// dropped; its error output goes to errors (dropped when empty).
std::string GameCommand(const std::filesystem::path& root, const std::string& arguments,
                        const std::filesystem::path& data = {},
                        const std::filesystem::path& errors = {});

// Variables the next commands set for the game, as shell assignments ("LANGUAGE=de"); by default
// none. Whatever the test's own environment says, the game's language variables are cleared
// first, so that a run speaks English unless a test asks otherwise (or $VEXEL_GAME_LANGUAGE names
// a language for the review shots in that language).
void GameEnvironmentSet(const std::string& assignments);

// Runs GameCommand with the errors in root/stderr.txt; returns the exit code (-1 when the
// program did not exit) and the error output in *errors when asked.
int GameRun(const std::filesystem::path& root, const std::string& arguments,
            std::string* errors = nullptr, const std::filesystem::path& data = {});

// Writes a script to root/script<number>.txt; returns the "--script '<path>'" arguments for it.
std::string GameScript(const std::filesystem::path& root, int number, const std::string& text);

// The whole file ("" when it cannot be read).
std::string ReadText(const std::filesystem::path& path);
void WriteText(const std::filesystem::path& path, const std::string& text);

// The folder that review shots go to: $VEXEL_SHOTS_DIR when set (the checksum test of the review
// shots points it at a folder of its own), else binaryDir/shots.
std::filesystem::path ShotsFolder(const std::filesystem::path& binaryDir);

// "X Y" a little inside the top-left corner of button `id` of resources/<layout>.but in a game
// folder (hit tests leave the first row and column out); "" when the layout or the id is missing.
std::string ButtonSpot(const std::filesystem::path& game, const std::string& layout, int id);

// The game state record saved in a game folder (resources/gamestate.dat; a missing or short file
// reads as zeros where it ends), and a record written there in its stead.
GameStateRecord SavedRecordRead(const std::filesystem::path& game);
bool SavedRecordWrite(const std::filesystem::path& game, const GameStateRecord& record);

// Writes a level file of static blocks with four annoyed tiles: three in row 4 (columns 0, 1, 3)
// and one below the gap. Turning column 2 up (from row 5) makes a run of four that clears the
// board down to the blocks; without that move nothing ever clears. False when not written.
bool CraftedLevelWrite(const std::filesystem::path& levelFile);

// The value of one top-level field of a dump, as text up to the end of its line (a list whole);
// "(missing)" when the dump has no such field.
std::string DumpField(const std::string& dump, const std::string& key);
