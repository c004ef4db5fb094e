// The headless main loop with empty screens: message check, frame timing, FrameUpdate with every
// service, pacing under the virtual clock. Goal: at least 5000 frames per second on one core.
#include <benchmark/benchmark.h>
#include <cstdlib>  // setenv
#include <string>

#include "app/app.h"
#include "app/harness.h"
#include "app/screen.h"
#include "platform/message.h"

namespace {
CScreen* EmptyScreens(int id) { return id == 0 ? nullptr : new CScreen(); }

// Argument 0: frames per timed turn; argument 1: 1 for the Direct3D-style renderer, 0 for the
// DirectDraw-style one.
void BM_HeadlessMainLoop(benchmark::State& state) {
  // The first-run marker goes to a folder of the benchmark's own, never the user's.
  std::string config = std::string(VEXEL_BINARY_DIR) + "/bench_config";
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  HarnessOptions options;
  options.headless = true;
  options.virtualClock = true;
  options.windowed = 1;
  options.direct3d = static_cast<int>(state.range(1));
  HarnessStart(options, {});
  ScreenSetFactory(EmptyScreens);
  if (!AppStartup(options)) {
    state.SkipWithError("start-up failed");
    return;
  }
  MessageClear();  // a renderer that cannot start posts a close: the loop runs all the same
  const uint32_t framesPerTurn = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) {
    HarnessSetMaxFrames(AppFrameCount() + framesPerTurn);
    benchmark::DoNotOptimize(AppMainLoop());
  }
  state.SetItemsProcessed(state.iterations() * framesPerTurn);
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations() * framesPerTurn),
                         benchmark::Counter::kIsRate);
  AppShutdown();
  HarnessStop();
  ScreenSetFactory(nullptr);
}
BENCHMARK(BM_HeadlessMainLoop)
    ->ArgNames({"frames", "d3d"})
    ->Args({1000, 1})
    ->Args({1000, 0})
    ->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
