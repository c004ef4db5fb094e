// The headless main loop with empty screens: message check, frame timing, FrameUpdate with every
// service, pacing under the virtual clock. Goal: at least 5000 frames per second on one core.
#include <benchmark/benchmark.h>

#include "app/app.h"
#include "app/harness.h"
#include "app/screen.h"
#include "platform/message.h"

namespace {
CScreen* EmptyScreens(int id) { return id == 0 ? nullptr : new CScreen(); }

void BM_HeadlessMainLoop(benchmark::State& state) {
  HarnessOptions options;
  options.headless = true;
  options.virtualClock = true;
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
BENCHMARK(BM_HeadlessMainLoop)->Arg(1000)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
