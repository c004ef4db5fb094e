// The game screen at speed, headless on the real game folder (a private copy of its saved files):
// frames while a row of the small board is dragged back and forth with pop-ups flying, under each
// renderer (goal: under 3 ms of CPU per frame under the Direct3D-style renderer), and the time
// from starting the executable to its first presented frame with warm font caches (goal: under
// 300 ms; the figure includes loading every image and the process's own exit).
#include <benchmark/benchmark.h>
#include <sys/wait.h>  // WEXITSTATUS
#include <unistd.h>    // getpid

#include <chrono>
#include <cstdlib>  // setenv, system
#include <filesystem>
#include <string>

#include "app/app.h"
#include "app/harness.h"
#include "app/screen.h"
#include "game/board.h"
#include "game/match.h"
#include "game/moves.h"
#include "game/rules.h"
#include "game/screen_ids.h"
#include "platform/input.h"
#include "platform/message.h"
#include "tests/support/game_run.h"

namespace fs = std::filesystem;

namespace {
// A run folder with links to the generated data and its own resources/ (saved at exit).
fs::path RunFolder(const char* name) {
  fs::path root = fs::temp_directory_path() / (std::string("tumbrix2_bench_") + name + "_" +
                                               std::to_string(getpid()));
  RunFolderMake(root);
  setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  return root;
}

void RunFrames(uint32_t frames) {
  HarnessSetMaxFrames(AppFrameCount() + frames);
  AppMainLoop();
}

// Argument: 1 for the Direct3D-style renderer, 0 for the DirectDraw-style one.
void BM_GameScreenDragWithPopups(benchmark::State& state) {
  fs::path root = RunFolder(state.range(0) ? "d3d" : "ddraw");
  HarnessOptions options;
  options.dataFolder = (root / "game").string();
  options.headless = true;
  options.virtualClock = true;
  options.windowed = 1;
  options.direct3d = static_cast<int>(state.range(0));
  const fs::path home = fs::current_path();
  fs::current_path(root / "game");  // the entry function's step before start-up
  HarnessStart(options, {});
  if (!AppStartup(options)) {
    fs::current_path(home);
    state.SkipWithError("start-up failed");
    return;
  }
  MessageClear();
  ScreenReplace(SCREEN_GAME);
  StartGame(1, false);  // relaxed, small board
  RunFrames(400);       // the fill and its cascades
  const CBoard& board = BoardGet();
  const int rowY = board.top + 5 * board.tileSize + board.tileSize / 2;
  const int startX = board.left + 4 * board.tileSize;
  InputState& input = InputGet();
  input.pointerX = startX;
  input.pointerY = rowY;
  input.mouseButtons = 0;
  RunFrames(2);
  input.mouseButtons = 1;
  int step = 0;
  for (auto _ : state) {
    // The row follows the pointer up to a tile either way and never gets released.
    int phase = step++ % 40;
    input.pointerX = startX + (phase < 20 ? phase : 40 - phase) * 3 - 30;
    input.pointerY = rowY;
    if (step % 4 == 0) {
      PopupAdd(board.left + (step * 37) % (board.right - board.left), board.bottom - 20,
               step % 12);
    }
    RunFrames(1);
  }
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // Shown beside the figures so that a run that stopped dragging is seen at once.
  int popups = 0;
  for (const Popup& popup : MatchGet().popups) popups += popup.active ? 1 : 0;
  state.counters["row_dragged"] = DragGet().axis == DRAG_ROW ? 1 : 0;
  state.counters["popups"] = popups;
  input.mouseButtons = 0;
  AppShutdown();
  HarnessStop();
  fs::current_path(home);
  fs::remove_all(root);
}
BENCHMARK(BM_GameScreenDragWithPopups)->ArgNames({"d3d"})->Arg(1)->Arg(0)->Iterations(2000)
    ->Unit(benchmark::kMillisecond);

// The executable from its start to the first presented frame (and its exit), warm font caches.
void BM_StartToFirstFrame(benchmark::State& state) {
  fs::path root = RunFolder("start");
  std::string command = GameCommand(root, "--max-frames 1");
  if (std::system(command.c_str()) != 0) {  // first run: writes the glyph-sheet caches
    state.SkipWithError("the executable failed");
    return;
  }
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    int status = std::system(command.c_str());
    auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the executable failed");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  fs::remove_all(root);
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
