// Running the built executable from a test (see game_run.h). TUMBRIX2_EXE comes from the build.
#include "tests/support/game_run.h"

#include <sys/wait.h>  // WEXITSTATUS

#include <cstdlib>  // getenv, system
#include <fstream>
#include <sstream>
#include <vector>

#include "game/board.h"       // BoardCell
#include "game/level_file.h"  // LevelFileWrite
#include "gui/layout.h"       // LayoutReadRecord
#include "platform/files.h"   // FileReadAll

namespace fs = std::filesystem;

// Sets up a private run folder, composes the shell command that starts the executable in it, and
// reads back what the run left: error text, dump fields and the saved record. RunFolderMake comes
// first, because it wipes root together with any scripts and stderr.txt in it. GameScript then
// writes a script and returns the arguments that a test passes to GameRun, which runs
// GameCommand's text through the shell. The variables stored by GameEnvironmentSet go into each
// command built afterwards, until another call replaces them.
void RunFolderMake(const fs::path& root, int flags) {
  const bool ownFonts = (flags & RUN_FOLDER_OWN_FONTS) != 0;
  const bool freshSaves = (flags & RUN_FOLDER_FRESH_SAVES) != 0;
  fs::remove_all(root);
  fs::create_directories(root / "config");
  const fs::path game = root / "game";
  fs::create_directories(game);
  // The loop below skips the build's fonts entry in this case; linking it would throw, as the name
  // is already taken here.
  if (ownFonts) fs::create_directories(game / "fonts");
  for (const fs::directory_entry& entry : fs::directory_iterator(VEXEL_GAME_DIR)) {
    const std::string name = entry.path().filename().string();
    // NOTE: replays/ is what runs of the build's game folder played, not game data: linked, it
    // would give every run folder the same replays and take their new ones.
    if (name == "tumbrix2" || name == "CMakeFiles" || name == "replays" ||
        (ownFonts && name == "fonts")) {
      continue;
    }
    // What is linked is shared with the build's folder, so a write through a link lands there.
    // Only resources becomes a real folder, since the game saves into it.
    if (name != "resources") {
      fs::create_symlink(entry.path(), game / name);
      continue;
    }
    fs::create_directories(game / name);
    for (const fs::directory_entry& file : fs::directory_iterator(entry.path())) {
      const std::string fileName = file.path().filename().string();
      if (fileName.find(".tmp") != std::string::npos) continue;
      if (freshSaves && (fileName == "gamestate.dat" || fileName == "hiscoreuser.dat")) {
        continue;
      }
      // With an error_code the copy reports a vanished file instead of throwing, so the rest of
      // the folder is still set up.
      std::error_code ignored;  // gone meanwhile
      fs::copy(file.path(), game / name / fileName, fs::copy_options::recursive, ignored);
    }
  }
}

namespace {
// Pasted unquoted into the command by GameCommand, so several assignments are separated by spaces.
std::string g_environment;
}  // namespace

void GameEnvironmentSet(const std::string& assignments) { g_environment = assignments; }

// The review shots in another language: $VEXEL_GAME_LANGUAGE names it for every run.
std::string LanguageForShots() {
  const char* language = std::getenv("VEXEL_GAME_LANGUAGE");
  if (!language || !*language) return "";
  // The value goes unquoted into the shell command, hence letters and underscores only: "pt_BR"
  // passes, while "de.UTF-8" gives "" and the run stays in English.
  for (const char* c = language; *c; ++c)
    if (!((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || *c == '_')) return "";  // never shell text
  return std::string(" LANGUAGE=") + language;
}

std::string GameCommand(const fs::path& root, const std::string& arguments, const fs::path& data,
                        const fs::path& errors) {
  // The shell applies assignments from left to right and the last one wins: LANGUAGE is cleared
  // first, then set for the shots, then by the test's own variables. Paths stand in single quotes,
  // so they may hold spaces but no single quote. They are resolved after the cd, so root should be
  // absolute.
  return "cd '" + root.string() + "' && XDG_CONFIG_HOME='" + (root / "config").string() +
         "' SDL_AUDIODRIVER=dummy LANGUAGE= LC_ALL= LC_MESSAGES= LANG=C.UTF-8" +
         LanguageForShots() + " " + g_environment + " '" + TUMBRIX2_EXE + "' --headless --data '" +
         (data.empty() ? root / "game" : data).string() + "' " + arguments + " > /dev/null 2> '" +
         (errors.empty() ? fs::path("/dev/null") : errors).string() + "'";
}

int GameRun(const fs::path& root, const std::string& arguments, std::string* errors,
            const fs::path& data) {
  const fs::path errorFile = root / "stderr.txt";
  int status = std::system(GameCommand(root, arguments, data, errorFile).c_str());
  if (errors) *errors = ReadText(errorFile);
  // system returns a wait status, not the exit code itself, so the macros have to unpack it.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The same number overwrites the earlier script of this root.
std::string GameScript(const fs::path& root, int number, const std::string& text) {
  const fs::path path = root / ("script" + std::to_string(number) + ".txt");
  WriteText(path, text);
  return "--script '" + path.string() + "'";
}

std::string ReadText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

fs::path ShotsFolder(const fs::path& binaryDir) {
  const char* folder = std::getenv("VEXEL_SHOTS_DIR");
  return folder && *folder ? fs::path(folder) : binaryDir / "shots";
}

std::string DumpField(const std::string& dump, const std::string& key) {
  size_t at = dump.find("\"" + key + "\": ");
  if (at == std::string::npos) return "(missing)";
  // Skips the two quotes, the colon and the space around the key: for "score" that is 5 + 4 = 9
  // characters.
  at += key.size() + 4;
  // For a list the search for the end starts at its closing bracket, so the commas inside [1, 2,
  // 3] do not cut it short.
  size_t end = dump.find_first_of(",\n}", dump[at] == '[' ? dump.find(']', at) : at);
  return dump.substr(at, end - at);
}

std::string ButtonSpot(const fs::path& game, const std::string& layout, int id) {
  std::vector<uint8_t> bytes;
  if (!FileReadAll((game / "resources" / (layout + ".but")).c_str(), bytes)) return "";
  size_t offset = 0;
  ButtonRecord record;
  bool accepted = false;
  // offset carries the read position from record to record. The first accepted record with the id
  // wins: one at 100, 40 gives "110 50".
  while (LayoutReadRecord(bytes.data(), bytes.size(), &offset, &record, &accepted) ==
         LAYOUT_READ_OK) {
    if (accepted && record.id == id) {
      return std::to_string(record.x + 10) + " " + std::to_string(record.y + 10);
    }
  }
  return "";
}

bool CraftedLevelWrite(const fs::path& levelFile) {
  BoardCell cells[kBoardCells] = {};
  for (BoardCell& cell : cells) {
    cell.kind = StaticBlock;
    cell.mark = 2;
  }
  // Cells are stored column after column, so the row is the offset within a column. Only kind
  // changes; the mark of 2 set above stays.
  for (int column : {0, 1, 3}) cells[column * kBoardStore + 4].kind = Annoyed;
  cells[2 * kBoardStore + 5].kind = Annoyed;
  return LevelFileWrite(levelFile.c_str(), cells);
}

GameStateRecord SavedRecordRead(const fs::path& game) {
  std::vector<uint8_t> bytes;
  FileReadAll((game / "resources/gamestate.dat").c_str(), bytes);
  GameStateRecord record{};
  ProgressRecordDecode(bytes.data(), bytes.size(), record);
  return record;
}

bool SavedRecordWrite(const fs::path& game, const GameStateRecord& record) {
  uint8_t bytes[388];
  ProgressRecordEncode(record, bytes);
  return FileWriteAtomic((game / "resources/gamestate.dat").c_str(), bytes, sizeof bytes);
}
