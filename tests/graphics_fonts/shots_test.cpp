// The real program under both renderers: `--renderer d3d` and `--renderer ddraw` start the one
// asked for, shots show a picture, and the console font's glyph sheet cache is written by the
// Direct3D-style start and read by the next one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class ProgramShots : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("vexel_shots_" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "config");
    // The game folder: the generated data linked, resources and fonts of our own.
    data_ = folder_ / "game";
    fs::create_directories(data_ / "fonts");
    for (const auto& item : fs::directory_iterator(VEXEL_GAME_DIR)) {
      const std::string name = item.path().filename().string();
      if (name == "resources") {
        fs::copy(item.path(), data_ / name, fs::copy_options::recursive);
      } else if (name != "fonts" && name != "CMakeFiles") {
        fs::create_symlink(item.path(), data_ / name);
      }
    }
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Runs the program with a script; returns its exit code.
  int Run(const std::string& renderer, const std::string& script) {
    const fs::path scriptFile = folder_ / "script.txt";
    std::ofstream(scriptFile) << script;
    const std::string command = "XDG_CONFIG_HOME='" + (folder_ / "config").string() + "' '" +
                                std::string(VEXEL_GAME_DIR) + "/tumbrix2' --headless --data '" +
                                data_.string() + "' --renderer " + renderer + " --script '" +
                                scriptFile.string() + "' > '" + (folder_ / "out.txt").string() +
                                "' 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path folder_;
  fs::path data_;
};

TEST_F(ProgramShots, BothRenderersStartAndShoot) {
  const fs::path cache = data_ / "fonts" / "arial_20.dds";
  for (const char* renderer : {"d3d", "ddraw", "d3d"}) {
    const fs::path shot = folder_ / (std::string(renderer) + ".png");
    const fs::path dump = folder_ / (std::string(renderer) + ".json");
    ASSERT_EQ(Run(renderer, "frames 3\nkeydown C\nwait 300\nkeyup C\nframes 2\nshot " + shot.string() + "\ndump " + dump.string() + "\n"), 0)
        << Read(folder_ / "out.txt");
    EXPECT_NE(Read(dump).find(std::string("\"renderer\": \"") + renderer + "\""), std::string::npos)
        << Read(dump);
    const std::string png = Read(shot);
    ASSERT_GT(png.size(), 8u) << renderer;
    EXPECT_EQ(png.substr(1, 3), "PNG") << renderer;
    // The console (opened with C, polled every 250 ms) draws in its font; under the Direct3D-style renderer that
    // font's sheet is cached on first use.
    EXPECT_TRUE(fs::exists(cache)) << renderer;
  }
}

}  // namespace
