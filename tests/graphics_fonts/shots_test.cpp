// The real program under both renderers: `--renderer d3d` and `--renderer ddraw` start the one
// asked for, shots show a picture, and the console font's glyph sheet cache is written by the
// Direct3D-style start and read by the next one.
#include <gtest/gtest.h>

#include <unistd.h>  // getpid

#include <filesystem>
#include <string>

#include "tests/support/game_run.h"

namespace fs = std::filesystem;

namespace {

class ProgramShots : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("vexel_shots_" + std::to_string(getpid()));
    // The game folder: the generated data linked, resources and fonts of our own.
    data_ = folder_ / "game";
    RunFolderMake(folder_, RUN_FOLDER_OWN_FONTS);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Runs the program with a script; returns its exit code, its error output in errors_.
  int Run(const std::string& renderer, const std::string& script) {
    return GameRun(folder_, "--renderer " + renderer + " " + GameScript(folder_, 1, script),
                   &errors_);
  }

  fs::path folder_;
  fs::path data_;
  std::string errors_;
};

TEST_F(ProgramShots, BothRenderersStartAndShoot) {
  const fs::path cache = data_ / "fonts" / "arial_20.dds";
  for (const char* renderer : {"d3d", "ddraw", "d3d"}) {
    const fs::path shot = folder_ / (std::string(renderer) + ".png");
    const fs::path dump = folder_ / (std::string(renderer) + ".json");
    ASSERT_EQ(Run(renderer, "frames 3\nkeydown C\nwait 300\nkeyup C\nframes 2\nshot " + shot.string() + "\ndump " + dump.string() + "\n"), 0)
        << errors_;
    EXPECT_NE(ReadText(dump).find(std::string("\"renderer\": \"") + renderer + "\""),
              std::string::npos)
        << ReadText(dump);
    const std::string png = ReadText(shot);
    ASSERT_GT(png.size(), 8u) << renderer;
    EXPECT_EQ(png.substr(1, 3), "PNG") << renderer;
    // The console (opened with C, polled every 250 ms) draws in its font; under the Direct3D-style renderer that
    // font's sheet is cached on first use.
    EXPECT_TRUE(fs::exists(cache)) << renderer;
  }
}

}  // namespace
