// soak_run: a long monkey session of the real executable, headless. The generated input script
// first walks the menus to the level select, then plays a prepared level to its completion
// screen from its stored solution, then goes on at random (seeded, so every run is the same):
// clicks, drags over the board, keys, focus and minimise changes, waits, with a state dump every
// 500 frames. At the end it tells the frames run, the screens visited and the peak memory.
//   soak_run <tumbrix2> <game folder> <level sources> <work folder> <frames> [<seed>]
// Exit 0 when the run went the whole way and ended normally.
#include <fcntl.h>         // open
#include <sys/resource.h>  // rusage
#include <sys/wait.h>      // wait4
#include <unistd.h>        // fork, execv

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/progress.h"
#include "gui/layout.h"
#include "level_script.h"
#include "platform/files.h"
#include "tests/support/game_run.h"

namespace fs = std::filesystem;

namespace {
const int kFrameMs = 16;
const int kDumpEvery = 500;  // frames

// A small generator of its own, so that the script is the same on every machine.
struct Random {
  uint64_t state;
  uint32_t Next() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(state >> 33);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
};

// "X Y" of a button of a layout of the game folder, as the menu tests find it.
std::string At(const std::string& game, const std::string& layout, int id) {
  return ButtonSpot(game, layout, id);
}

std::string Click(const std::string& at) { return "move " + at + "\nframes 2\nclick " + at + "\nframes 20\n"; }

// NOTE: the main menu's Exit button (12..96, 162..198) and the exit screen's Quit (416..576,
// 304..344) are the only way out of the game: the monkey's pointer stays off both, so that the
// session runs its whole length.
bool NearExit(int x, int y) {
  return (x < 110 && y > 150 && y < 210) || (x > 406 && x < 586 && y > 294 && y < 354);
}

struct Monkey {
  Random random;
  std::string out;
  long frames = 0;
  int dumps = 0;
  std::string work;

  void Add(const std::string& line, long lineFrames) {
    out += line + "\n";
    frames += lineFrames;
  }
  void Step() {
    int what = random.Below(100);
    if (what < 30) {
      int x, y;
      do {
        x = random.Below(800);
        y = random.Below(600);
      } while (NearExit(x, y));
      Add("click " + std::to_string(x) + " " + std::to_string(y), 2);
    } else if (what < 52) {
      // A row or a column of the board moved by one to three tiles.
      int x = 130 + random.Below(540), y = 70 + random.Below(410);
      int cells = (1 + random.Below(3)) * (random.Below(2) ? 48 : -48);
      bool across = random.Below(2) == 0;
      int ms = 60 + random.Below(300);
      Add("drag " + std::to_string(x) + " " + std::to_string(y) + " " +
              std::to_string(across ? x + cells : x) + " " + std::to_string(across ? y : y + cells) +
              " " + std::to_string(ms),
          2 + (ms + kFrameMs - 1) / kFrameMs + 2);
    } else if (what < 68) {
      // NOTE: no Tab, Enter or Space: arrows move the focus ring onto Exit and Quit, and those
      // keys would click them.
      static const char* keys[] = {"ESC", "C", "KP2", "KP4", "KP6", "KP8", "LEFT",
                                   "RIGHT", "UP", "DOWN", "A", "P", "7"};
      Add(std::string("key ") + keys[random.Below(13)], 2);
    } else if (what < 73) {
      Add("focus off", 0);
      Add("wait " + std::to_string(100 + random.Below(3000)), 0);  // no frames while away
      Add("focus on", 0);
    } else if (what < 76) {
      Add("minimise", 0);
      Add("wait " + std::to_string(100 + random.Below(3000)), 0);
      Add("restore", 0);
    } else if (what < 80) {
      Add("move " + std::to_string(random.Below(800)) + " " + std::to_string(random.Below(600)),
          0);
      Add("frames 1", 1);
    } else {
      int ms = 50 + random.Below(1500);
      Add("wait " + std::to_string(ms), (ms + kFrameMs - 1) / kFrameMs);
    }
  }
  void DumpIfDue() {
    if (frames < static_cast<long>(dumps + 1) * kDumpEvery) return;
    Add("dump " + work + "/dump" + std::to_string(dumps++) + ".json", 0);
  }
};

std::string Field(const std::string& dump, const std::string& key) {
  size_t at = dump.find("\"" + key + "\": ");
  if (at == std::string::npos) return "";
  at += key.size() + 4;
  size_t end = dump.find_first_of(",\n", dump[at] == '[' ? dump.find(']', at) : at);
  return dump.substr(at, end - at);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: soak_run <tumbrix2> <game folder> <level sources> <work> <frames> [<seed>]\n");
    return 2;
  }
  const std::string exe = argv[1], game = argv[2], sources = argv[3], work = argv[4];
  const long frames = std::atol(argv[5]);
  Random random{argc > 6 ? std::strtoull(argv[6], nullptr, 10) : 22};

  // A private copy of the game folder (links to the data, its own resources/ and saves), its
  // own configuration folder (a later run), and a level maker's folder.
  fs::remove_all(work);
  fs::create_directories(work + "/config/tumbrix2");
  std::ofstream(work + "/config/tumbrix2/first_run_done");
  fs::create_directories(work + "/game");
  for (const fs::directory_entry& entry : fs::directory_iterator(game)) {
    std::string name = entry.path().filename().string();
    if (name == "resources" || name == "tumbrix2" || name == "CMakeFiles") continue;
    fs::create_symlink(entry.path(), work + "/game/" + name);
  }
  for (const char* folder : {"/game/resources", "/maker/resources"}) {
    fs::create_directories(work + folder);
    for (const fs::directory_entry& file : fs::directory_iterator(game + "/resources")) {
      std::string name = file.path().filename().string();
      if (name.find(".tmp") != std::string::npos || name == "gamestate.dat" ||
          name == "hiscoreuser.dat") {
        continue;
      }
      fs::copy_file(file.path(), work + folder + "/" + name);
    }
  }
  // The easy target levels are done and the normal group's first level is the furthest: the
  // level select opens, and the difficulty screen starts that level.
  GameStateRecord record{};
  record.groupCompleted[0][0] = 1;
  record.furthestLevel[0] = 12;
  record.music = record.renderer = record.customCursor = 1;
  record.windowed = 1;
  uint8_t bytes[388];
  ProgressRecordEncode(record, bytes);
  for (const char* folder : {"/game", "/maker"}) {
    std::ofstream(work + folder + "/resources/gamestate.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes), sizeof bytes);
  }

  // The walk: the level select and back, then level 13 played to its completion screen.
  const std::string g = work + "/game";
  std::string walk = "wait 3300\n" + Click(At(g, "main_buttons", 1)) + Click(At(g, "newgame", 5)) +
                     Click(At(g, "startsimple", 1)) + "dump " + work + "/select.json\n" +
                     "key ESC\nwait 500\nkey ESC\nwait 500\nkey ESC\nwait 500\n";
  std::string prelude = walk + Click("54 92") + Click("400 286") + Click("400 262") +
                        "dump " + work + "/start.json\n" + Click("400 376");
  std::string played, error;
  if (!LevelScriptMake(sources, work + "/maker", 12, false, false, prelude, played, error)) {
    std::fprintf(stderr, "soak_run: the level script: %s\n", error.c_str());
    return 1;
  }
  Monkey monkey{random, played + "dump " + work + "/completed.json\nwait 2000\n", 0, 0, work};
  // Frames of the walk and the level, counted as the harness runs them (roughly: waits and frames).
  std::istringstream lines(monkey.out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string command;
    long value = 0;
    words >> command >> value;
    if (command == "wait") monkey.frames += (value + kFrameMs - 1) / kFrameMs;
    if (command == "frames") monkey.frames += value;
    if (command == "click" || command == "key") monkey.frames += 2;
  }
  while (monkey.frames < frames) {
    monkey.Step();
    monkey.DumpIfDue();
  }
  monkey.out += "dump " + work + "/last.json\nquit\n";
  const std::string scriptPath = work + "/monkey.txt";
  std::ofstream(scriptPath) << monkey.out;

  pid_t pid = fork();
  if (pid == 0) {
    setenv("XDG_CONFIG_HOME", (work + "/config").c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    int log = open((work + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(log, 2);
    execl(exe.c_str(), exe.c_str(), "--headless", "--data", g.c_str(), "--script",
          scriptPath.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  struct rusage usage = {};
  if (wait4(pid, &status, 0, &usage) != pid) return 1;
  std::set<std::string> screens;
  long framesRun = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(work)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    std::string list = Field(text.str(), "screens");
    std::string inner = list.size() > 2 ? list.substr(1, list.size() - 2) : "";
    std::istringstream ids(inner);
    for (std::string id; std::getline(ids, id, ',');) {
      if (id.find_first_not_of(' ') != std::string::npos) screens.insert(id.substr(id.find_first_not_of(' ')));
    }
    long frame = std::atol(Field(text.str(), "frame").c_str());
    if (frame > framesRun) framesRun = frame;
  }
  std::string visited;
  for (const std::string& id : screens) visited += (visited.empty() ? "" : " ") + id;
  std::printf("soak: %ld frames of %ld asked, screens visited: %s; peak memory %.1f MB\n",
              framesRun, frames, visited.c_str(), usage.ru_maxrss / 1024.0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "soak_run: the game ended with %s %d (see %s/stderr.txt)\n",
                 WIFEXITED(status) ? "exit code" : "signal",
                 WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status), work.c_str());
    return 1;
  }
  if (framesRun < frames * 9 / 10) {
    std::fprintf(stderr, "soak_run: the session ended early\n");
    return 1;
  }
  // The level was played to its result screen (over the game screen).
  std::ifstream completed(work + "/completed.json");
  std::stringstream completedText;
  completedText << completed.rdbuf();
  std::string completedScreens = Field(completedText.str(), "screens");
  std::ifstream start(work + "/start.json");
  std::stringstream startText;
  startText << start.rdbuf();
  if (completedScreens.find(',') == std::string::npos ||
      completedScreens == Field(startText.str(), "screens")) {
    std::fprintf(stderr, "soak_run: the level did not reach its result screen (%s)\n",
                 completedScreens.c_str());
    return 1;
  }
  return 0;
}
