// fuzz_corpus: the seed corpora of the fuzz targets, made from the game folder at build time
// (the files the game reads, some cut short where whole ones would make every run slow), plus
// a few written here for the inputs the game folder has none of (input scripts, Lua scripts,
// settings files, glyph caches).
//   fuzz_corpus <game folder> <corpus folder>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/font.h"                  // FontSetExtendedAlphabet
#include "graphics/font_sheet_internal.h"  // GlyphCacheWrite
#include "platform/files.h"

namespace fs = std::filesystem;

namespace {
std::string g_out;

void Put(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes) {
  fs::create_directories(g_out + "/" + target);
  std::ofstream(g_out + "/" + target + "/" + name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
void PutText(const std::string& target, const std::string& name, const std::string& text) {
  Put(target, name, std::vector<uint8_t>(text.begin(), text.end()));
}

// The files of a folder with one of the endings, smallest first, at most count of them.
std::vector<fs::path> Smallest(const std::string& folder, const std::vector<std::string>& endings,
                               size_t count) {
  std::vector<std::pair<uintmax_t, fs::path>> found;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder, error)) {
    if (!entry.is_regular_file()) continue;
    std::string name = entry.path().filename().string();
    for (const std::string& ending : endings) {
      if (name.size() > ending.size() &&
          name.compare(name.size() - ending.size(), ending.size(), ending) == 0) {
        found.push_back({entry.file_size(), entry.path()});
      }
    }
  }
  std::sort(found.begin(), found.end());
  std::vector<fs::path> paths;
  for (size_t i = 0; i < found.size() && i < count; ++i) paths.push_back(found[i].second);
  return paths;
}

// Copies files into a target's corpus, each cut to at most limit bytes.
void Copy(const std::string& target, const std::vector<fs::path>& files, size_t limit) {
  for (const fs::path& file : files) {
    std::vector<uint8_t> bytes;
    if (!FileReadAll(file.c_str(), bytes)) continue;
    if (bytes.size() > limit) bytes.resize(limit);
    Put(target, file.filename().string(), bytes);
  }
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fuzz_corpus <game folder> <corpus folder>\n");
    return 2;
  }
  const std::string game = argv[1];
  g_out = argv[2];
  fs::remove_all(g_out);
  const std::string resources = game + "/resources";
  const auto pictures = Smallest(game + "/art", {".bmp", ".jpg", ".dds"}, 6);
  Copy("image", pictures, 1 << 20);
  const auto waves = Smallest(game + "/sound/autosounds", {".wav"}, 3);
  Copy("wave", waves, 1 << 20);
  Copy("wave_buffer", waves, 1 << 20);
  const auto layouts = Smallest(resources, {".but"}, 8);
  Copy("layout", layouts, 1 << 20);
  Copy("layout_load", layouts, 1 << 20);
  Copy("icon", {fs::path(game + "/icon.ico")}, 1 << 20);
  const auto levels = Smallest(resources, {"_0.dat", "_1.dat"}, 2);
  Copy("records", levels, 1 << 20);
  Copy("level_file", levels, 1 << 20);
  // Level words stand in for saved progress: the reader takes any words.
  Copy("high_scores", levels, 388 + 584);
  Copy("level_names", {fs::path(resources + "/levelnames.txt")}, 1 << 20);
  Copy("translation", Smallest(resources, {"translation.txt"}, 1), 1 << 16);
  PutText("translation", "entry.txt",
          "T05a2e\nNew Game\n->\nNeues Spiel\n\nO0477s\nOptions\n->\nOptionen\nextra\n");
  // The music's first pages: the headers and a few seconds of sound.
  Copy("music", Smallest(game + "/sound/music", {".ogg"}, 1), 48 * 1024);
  Copy("font_face", Smallest(game + "/fonts", {".ttf"}, 1), 1 << 20);
  PutText("input_script", "menus.txt",
          "wait 3300\nmove 54 92\nframes 2\nclick 54 92\nwait 300\nkey ESC\nkeydown C\n"
          "wait 300\nkeyup C\nfocus off\nwait 500\nfocus on\nminimise\nrestore\ntick 33\nquit\n");
  PutText("input_script", "drags.txt",
          "# a comment\r\ndrag 200 100 296 100 150\ndrag 200 100 200 4 16\nkey KP8\nkey 27\n"
          "down\nmove 10 10\nup\nframes 3\n");
  PutText("lua_script", "include.lua",
          "local total = 0\ninclude b\nfunction main(n) total = total + helper(n) return total end\n"
          "--8<--\nfunction helper(n)\n  local t = {}\n  for i = 1, n do t[i] = i * 2 end\n"
          "  return #t\nend\ninclude c\n--8<--\nvalue = \"text\" .. tostring(42)\n");
  PutText("lua_script", "plain.lua",
          "function update(dt, data)\n  if dt > 10 then return 1 else return 0 end\nend\n");
  PutText("settings", "settings.ini",
          "# comment\nlanguage=de\nmusic_volume=40\n; other\n\nsound_volume = 100\r\n"
          "unknown.key-1=x=y\nbad key=1\nlanguage=fr\n");
  PutText("settings", "short.ini", "volume=");
  PutText("player_records", "scores.ini",
          "type.0.1=23000 2027-01-05 -\ntype.0.2=900 2000-01-01 hu\nlevel.1.35.10=5 2026-12-31 h\n"
          "# kept\ntype.4.1=12 never -\nplayed.4=3\r\nplay_ms=99999999999999999999\n");
  PutText("player_records", "stats.ini", "played.0=1\nwon.0=1\nbest.0=400\nall_clears=-1\n");
  PutText("replay", "timed.txt",
          "tumbrix-replay 1\ngame 2.0.0\nrules 1\ntype 2\nlevel 0\ndifficulty 2\nseed 77\n"
          "gravity_tiles 1\ndate 2027-01-05\ndaily 0\ntime 16 16 300\ntime 15 17 20\n"
          "covered 40 60\nmove 100 110 row 4 +1\nmove 150 152 column 11 -1\nend 320 1200\n");
  PutText("replay", "level.txt",
          "tumbrix-replay 1\r\n# a level\r\ngame 2.0.0\r\nrules 1\r\ntype 4\r\nlevel 3\r\n"
          "time 16 16 90\r\nmove 5 9 column 2 -1\r\nend 90 0\r\n");
  // Every catalog has the same name: each is kept under its language's.
  for (const fs::path& catalog : Smallest(game + "/locale", {".mo"}, 2)) {
    std::vector<uint8_t> bytes;
    if (FileReadAll(catalog.c_str(), bytes)) {
      Put("catalog", catalog.parent_path().parent_path().filename().string() + ".mo", bytes);
    }
  }
  // Glyph caches as the game writes them: a 128 x 128 sheet, plain and stamped for the extended
  // alphabet, after the byte that asks for that size and alphabet.
  std::vector<uint32_t> sheet(128 * 128);
  for (size_t i = 0; i < sheet.size(); ++i) sheet[i] = (i % 7 == 0) ? 0xFFFFFFFFu : 0x00FFFFFFu;
  for (bool extended : {false, true}) {
    FontSetExtendedAlphabet(extended);
    const std::string scratch = g_out + "/glyph_cache.dds";
    std::vector<uint8_t> bytes;
    if (!GlyphCacheWrite(scratch, sheet.data(), 128, 128) || !FileReadAll(scratch.c_str(), bytes)) {
      std::fprintf(stderr, "fuzz_corpus: cannot make a glyph cache\n");
      return 1;
    }
    fs::remove(scratch);
    bytes.insert(bytes.begin(), uint8_t(extended ? 16 : 0));
    Put("glyph_cache", extended ? "extended.bin" : "plain.bin", bytes);
  }
  FontSetExtendedAlphabet(false);
  std::ofstream(g_out + "/made");
  return 0;
}
