// The source folders form a ladder: a file includes headers of its own folder, of the folders on
// lower rungs and of the folders before its own on the same rung, never one above. The table
// below is the ladder; every `#include "folder/..."` line of every source file is checked
// against it.
#include <gtest/gtest.h>

#include <algorithm>  // sort, transform
#include <cctype>     // tolower
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// One row per source folder, lowest first. Folders of one rung and one step know nothing of each
// other (graphics and audio); on rung 2 the step orders them: translations, then buttons and
// layouts (which ask for translations), then the console (drawn over the buttons), then the
// script host (which adds console commands). The game's rules come before its screens. A step of
// kApart keeps a folder apart from every other folder of its rung, in both directions.
const int kApart = -1;
struct Layer {
  const char* folder;
  int rung;
  int step;
};
const Layer kLayers[] = {
    {"platform", 0, 0},                                                       // the system
    {"graphics", 1, 0}, {"audio", 1, 0},                                      // picture and sound
    {"i18n", 2, 0},     {"gui", 2, 1},   {"console", 2, 2}, {"script", 2, 3}, // engine services
    {"app", 3, 0},                                                            // the engine's frame
    {"game", 4, 0},     {"screens", 4, 1},                                    // the game
    {"examples", 4, kApart},  // programs on the engine alone: beside the game, knowing none of it
    {"program", 5, 0},        // the game's registration and the program's entry point
};

const Layer* FindLayer(const std::string& folder) {
  for (const Layer& layer : kLayers) {
    if (folder == layer.folder) return &layer;
  }
  return nullptr;
}

bool MayInclude(const Layer& from, const Layer& to) {
  if (&from == &to) return true;
  if (from.rung == to.rung && (from.step == kApart || to.step == kApart)) return false;
  return to.rung < from.rung || (to.rung == from.rung && to.step < from.step);
}

struct Include {
  std::string file;    // relative to the source tree
  std::string folder;  // first part of the included path
  int line;
};

// Every quoted include with a folder in the path, in every source file of the table's folders.
std::vector<Include> ScanIncludes(const std::filesystem::path& root, std::set<std::string>* seen) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"/]+)/[^"]*")");
  std::vector<Include> found;
  for (const Layer& layer : kLayers) {
    const std::filesystem::path folder = root / layer.folder;
    if (!std::filesystem::is_directory(folder)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      const std::string extension = entry.path().extension().string();
      const bool source = extension == ".h" || extension == ".cpp" || extension == ".c";
      if (!entry.is_regular_file() || !source) continue;
      const std::string file = std::filesystem::relative(entry.path(), root).generic_string();
      seen->insert(layer.folder);
      std::ifstream in(entry.path());
      std::string text;
      int line = 0;
      while (std::getline(in, text)) {
        ++line;
        std::smatch match;
        if (std::regex_search(text, match, kInclude)) found.push_back({file, match[1], line});
      }
    }
  }
  return found;
}

TEST(Layers, NoFileIncludesALayerAboveItsOwn) {
  const std::filesystem::path root = VEXEL_SOURCE_DIR;
  std::set<std::string> seen;
  const std::vector<Include> includes = ScanIncludes(root, &seen);
  // A wrong source folder would find nothing and pass: the engine's folders must all be there.
  for (const char* folder : {"platform", "graphics", "audio", "gui", "i18n", "console", "script",
                             "app"}) {
    EXPECT_TRUE(seen.count(folder)) << "no sources found in " << (root / folder);
  }

  std::vector<std::string> wrong;
  for (const Include& include : includes) {
    const std::string from = include.file.substr(0, include.file.find('/'));
    const Layer* fromLayer = FindLayer(from);
    const Layer* toLayer = FindLayer(include.folder);
    if (toLayer == nullptr) {
      wrong.push_back(include.file + ":" + std::to_string(include.line) + " includes from " +
                      include.folder + "/, a folder outside the layers");
      continue;
    }
    if (MayInclude(*fromLayer, *toLayer)) continue;
    const bool apart = fromLayer->rung == toLayer->rung &&
                       (fromLayer->step == kApart || toLayer->step == kApart);
    wrong.push_back(include.file + ":" + std::to_string(include.line) + " includes from " +
                    include.folder + "/, " + (apart ? "a folder kept apart from " : "a layer above ") +
                    from + "/");
  }
  std::sort(wrong.begin(), wrong.end());
  std::string report;
  for (const std::string& problem : wrong) report += "\n  " + problem;
  EXPECT_TRUE(wrong.empty()) << report;
}

// A game sees the engine through one header: no file of the game's folders (nor of the
// examples) includes any other header of an engine folder, so the frame's own steps and the
// engine's internals stay the engine's to change.
TEST(Layers, GamesIncludeOnlyThePublicEngineHeader) {
  const std::filesystem::path root = VEXEL_SOURCE_DIR;
  const char* const kPublic = "app/engine.h";
  static const std::regex kInclude(R"re(^\s*#\s*include\s*"(([^"/]+)/[^"]*)")re");
  std::vector<std::string> wrong;
  int files = 0;
  for (const char* folder : {"game", "screens", "program", "examples"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
      ++files;
      std::ifstream in(entry.path());
      std::string text;
      int line = 0;
      while (std::getline(in, text)) {
        ++line;
        std::smatch match;
        if (!std::regex_search(text, match, kInclude)) continue;
        const Layer* layer = FindLayer(match[2]);
        if (layer == nullptr || layer->rung > 3 || match[1] == kPublic) continue;
        wrong.push_back(std::filesystem::relative(entry.path(), root).generic_string() + ":" +
                        std::to_string(line) + " includes " + match[1].str());
      }
    }
  }
  EXPECT_GT(files, 0) << "no sources found under " << root;
  std::sort(wrong.begin(), wrong.end());
  std::string report;
  for (const std::string& problem : wrong) report += "\n  " + problem + ", not " + kPublic;
  EXPECT_TRUE(wrong.empty()) << report;
}

// The engine knows the game only by what it registers: no source of an engine folder spells the
// game's name, in any letter case (folders, catalogs' domain, notices and variables included).
TEST(Layers, NoEngineFileNamesTheGame) {
  const std::filesystem::path root = VEXEL_SOURCE_DIR;
  std::vector<std::string> wrong;
  for (const Layer& layer : kLayers) {
    if (layer.rung > 3) continue;  // the game and above
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / layer.folder)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path());
      std::string text;
      int line = 0;
      while (std::getline(in, text)) {
        ++line;
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (text.find("tumbrix") != std::string::npos) {
          wrong.push_back(std::filesystem::relative(entry.path(), root).generic_string() + ":" +
                          std::to_string(line));
        }
      }
    }
  }
  std::string report;
  for (const std::string& place : wrong) report += "\n  " + place;
  EXPECT_TRUE(wrong.empty()) << report;
}

}  // namespace
