// LayoutLoad of a 60-button layout against a 500-entry translation table: every tooltip costs one
// full read of the table (goal: under 20 ms per load). Half the tooltips are found, half are new
// and appended, as on a first start; the table is restored before every load.
#include <benchmark/benchmark.h>
#include <stdlib.h>  // mkdtemp

#include <filesystem>
#include <string>
#include <vector>

#include "gui/button.h"
#include "gui/button_services.h"
#include "gui/layout.h"
#include "i18n/translation.h"
#include "platform/files.h"

namespace {
BitmapEntry* NoBitmap(const char*) { return nullptr; }
int NoSize(BitmapEntry*) { return 0; }
FontRecord* NoFont(const char*, int) { return nullptr; }
int NoWidth(FontRecord*, const char*) { return 0; }
void NoImage(int, int, BitmapEntry*, uint32_t) {}
void NoText(FontRecord*, const char*, int, int, const GfxTextStyle&) {}
void NoSound(const char*) {}
const ButtonServices kQuiet = {NoBitmap, NoSize, NoSize,  NoFont, NoWidth,
                               NoImage,  NoText, NoSound, nullptr};

LayoutString Str(const std::string& text) {
  LayoutString value;
  value.present = true;
  value.bytes = text + std::string(1, '\0');
  return value;
}

void BM_LayoutLoadWithTranslations(benchmark::State& state) {
  std::string folder =
      (std::filesystem::temp_directory_path() / "vexel_layout_bench_XXXXXX").string();
  if (mkdtemp(&folder[0]) == nullptr) return;
  std::string table = folder + "/translation.txt";
  std::string layout = folder + "/bench.but";
  TranslationSetFiles(table.c_str(), folder.c_str());
  ButtonServicesSet(&kQuiet);

  std::string tableText;
  for (int entry = 0; entry < 500; ++entry) {
    std::string text = "Tooltip number " + std::to_string(entry) + " of the options screen";
    tableText += std::string(TranslationKey(text.c_str())) + "\n" + text + "\n->" + text + "\n20,arial\n";
  }
  std::vector<uint8_t> bytes;
  for (int button = 0; button < 60; ++button) {
    LayoutRawRecord record;
    record.id = button;
    record.normalImage = Str("art/ui/button.bmp");
    record.text = Str("Caption " + std::to_string(button));
    int entry = button % 2 ? 499 - button : 1000 + button;  // found near the end, or new
    record.tooltip = Str("Tooltip number " + std::to_string(entry) + " of the options screen");
    record.fontName = Str("arial");
    record.fontSize = 20;
    LayoutWriteRaw(record, &bytes);
  }
  FileWriteAtomic(layout.c_str(), bytes.data(), bytes.size());

  for (auto _ : state) {
    state.PauseTiming();
    FileWriteAtomic(table.c_str(), tableText.data(), tableText.size());
    state.ResumeTiming();
    LayoutLoad(layout.c_str());
    state.PauseTiming();
    ButtonsDestroyAll();
    state.ResumeTiming();
  }
  ButtonServicesSet(nullptr);
  TranslationSetFiles(nullptr, nullptr);
  std::remove(table.c_str());
  std::remove(layout.c_str());
  std::remove(folder.c_str());
}
BENCHMARK(BM_LayoutLoadWithTranslations)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
