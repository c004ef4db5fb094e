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
  bool words;              // also draws the pictures with words in a language ("de" here)
};

const Job kJobs[] = {
    {ART_UI_TOOL, "tiles.txt", "art/autobitmaps", true},
    {ART_BUTTONS_TOOL, "buttons.txt", "art/autobitmaps", false},
    {ART_SOUNDS_TOOL, "sounds.txt", "sound/autosounds", false},
};

// Every file of `made` against the same name in a second run's folder and in the game folder's.
size_t CompareFolder(const std::string& made, const std::string& again, const std::string& game) {
  size_t compared = 0;
  for (const FolderEntry& entry : FolderList(made.c_str())) {
    if (entry.isFolder || entry.name == "sheet.png") continue;
    std::vector<uint8_t> a, b, built;
    EXPECT_TRUE(FileReadAll((made + "/" + entry.name).c_str(), a));
    EXPECT_TRUE(FileReadAll((again + "/" + entry.name).c_str(), b)) << entry.name;
    EXPECT_TRUE(FileReadAll((game + "/" + entry.name).c_str(), built)) << entry.name;
    EXPECT_TRUE(a == b) << entry.name << " differs between two runs";
    EXPECT_TRUE(a == built) << entry.name << " differs from the game folder's";
    ++compared;
  }
  return compared;
}

std::string RunJob(const Job& job, int run) {
  std::string folder = std::string(VEXEL_BINARY_DIR) + "/tests/data/determinism_" +
                       std::to_string(run) + "_" + job.source;
  std::string command = "rm -rf '" + folder + "' && mkdir -p '" + folder + "' && '" + job.tool +
                        "' '" + VEXEL_SOURCE_DIR + "/data/art/" + job.source + "' '" + folder +
                        "' '" + folder + "/sheet.png'" +
                        (job.words ? " '" + std::string(VEXEL_GAME_DIR) + "/locale' '" + folder +
                                         "/art' de"
                                   : std::string()) +
                        " > /dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return folder;
}

TEST(ArtDeterminism, TwoRunsAndTheGameFolderHoldTheSameBytes) {
  for (const Job& job : kJobs) {
    SCOPED_TRACE(job.tool);
    std::string first = RunJob(job, 1), second = RunJob(job, 2);
    EXPECT_GT(CompareFolder(first, second, std::string(VEXEL_GAME_DIR) + "/" + job.gameFolder),
              10u);
    if (job.words) {
      const std::string words = "/art/de/autobitmaps";
      EXPECT_GT(CompareFolder(first + words, second + words, std::string(VEXEL_GAME_DIR) + words),
                5u);
    }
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
