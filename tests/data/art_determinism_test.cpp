// The generators give the same bytes on every run: two runs of a generator into fresh folders
// match each other and the files the build put into the game folder (the music: one run).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/files.h"

namespace {

struct Job {
  const char* tool;
  const char* source;
  const char* gameFolder;  // where the build wrote the same job's files
};

const Job kJobs[] = {
    {ART_UI_TOOL, "tiles.txt", "art/autobitmaps"},
    {ART_BUTTONS_TOOL, "buttons.txt", "art/autobitmaps"},
    {ART_SOUNDS_TOOL, "sounds.txt", "sound/autosounds"},
};

std::string RunJob(const Job& job, int run) {
  std::string folder = std::string(VEXEL_BINARY_DIR) + "/tests/data/determinism_" +
                       std::to_string(run) + "_" + job.source;
  std::string command = "rm -rf '" + folder + "' && mkdir -p '" + folder + "' && '" + job.tool +
                        "' '" + VEXEL_SOURCE_DIR + "/data/art/" + job.source + "' '" + folder +
                        "' '" + folder + "/sheet.png' > /dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return folder;
}

TEST(ArtDeterminism, TwoRunsAndTheGameFolderHoldTheSameBytes) {
  for (const Job& job : kJobs) {
    SCOPED_TRACE(job.tool);
    std::string first = RunJob(job, 1), second = RunJob(job, 2);
    size_t compared = 0;
    for (const FolderEntry& entry : FolderList(first.c_str())) {
      if (entry.isFolder || entry.name == "sheet.png") continue;
      std::vector<uint8_t> a, b, game;
      ASSERT_TRUE(FileReadAll((first + "/" + entry.name).c_str(), a));
      ASSERT_TRUE(FileReadAll((second + "/" + entry.name).c_str(), b)) << entry.name;
      ASSERT_TRUE(FileReadAll(
          (std::string(VEXEL_GAME_DIR) + "/" + job.gameFolder + "/" + entry.name).c_str(), game))
          << entry.name;
      EXPECT_TRUE(a == b) << entry.name << " differs between two runs";
      EXPECT_TRUE(a == game) << entry.name << " differs from the game folder's";
      ++compared;
    }
    EXPECT_GT(compared, 10u);
  }
}

// The music is the longest job: one run, compared with the build's.
TEST(ArtDeterminism, TheMusicRunsToTheBuildsBytes) {
  std::string folder = std::string(VEXEL_BINARY_DIR) + "/tests/data/determinism_music";
  std::string command = "rm -rf '" + folder + "' && mkdir -p '" + folder + "' && '" +
                        ART_MUSIC_TOOL + "' '" + VEXEL_SOURCE_DIR + "/data/art/crystal.txt' '" +
                        folder + "/crystal.ogg'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::vector<uint8_t> made, game;
  ASSERT_TRUE(FileReadAll((folder + "/crystal.ogg").c_str(), made));
  ASSERT_TRUE(FileReadAll((std::string(VEXEL_GAME_DIR) + "/sound/music/crystal.ogg").c_str(), game));
  EXPECT_TRUE(made == game) << "crystal.ogg differs from the game folder's";
}

}  // namespace
