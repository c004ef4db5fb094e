// The game's image tables: names built once, resolved to bitmap handles on use.
// Depends on: graphics/bitmap.h (BitmapFind; a resolver may replace it in tests and tools).
#include "game/images.h"

#include <cstdio>  // snprintf
#include <string>
#include <vector>

#include "app/engine.h"

namespace {
struct ImageModuleState {
  bool built = false;
  GameImageTables tables{};
  std::vector<std::string> names{""};  // id 0: no image
  std::vector<BitmapEntry*> handles{nullptr};
  std::vector<bool> resolved{true};
  GameImageResolver resolver = BitmapFind;
};
ImageModuleState& State() {
  static ImageModuleState state;
  return state;
}

uint32_t AddName(const std::string& name) {
  ImageModuleState& s = State();
  s.names.push_back(name);
  s.handles.push_back(nullptr);
  s.resolved.push_back(false);
  return static_cast<uint32_t>(s.names.size() - 1);
}

const char* const kTileNames[14] = {
    "annoyedtile.bmp", "angerbuildtile.bmp", "veryangrytile.bmp", "sadtile.bmp",
    "envytile.bmp",    "confusedtile.bmp",   "happytile.bmp",     "down.bmp",
    "left.bmp",        "up.bmp",             "right.bmp",         "wildcard.bmp",
    "staticblock.bmp", "emptytile.bmp"};
const char* const kPopupNames[12] = {"100.bmp", "200.bmp", "300.bmp", "400.bmp",
                                     "500.bmp", "600.bmp", "700.bmp", "800.bmp",
                                     "900.bmp", "allclear.bmp", "combo.bmp", "cascade.bmp"};
const char* const kGravityIndicatorNames[4] = {"downarrow.bmp", "leftarrow.bmp", "uparrow.bmp",
                                               "rightarrow.bmp"};
}  // namespace

void GameImagesBuild() {
  ImageModuleState& s = State();
  if (s.built) return;
  s.built = true;
  GameImageTables& t = s.tables;
  char name[64];
  for (int small = 0; small < 2; ++small) {
    const char* prefix = small ? "s" : "";
    for (int kind = 0; kind < 14; ++kind) {
      t.tiles[small][kind] = AddName(std::string(prefix) + kTileNames[kind]);
      for (int frame = 0; frame < 16; ++frame) {
        if (frame >= 10) {
          t.tiles3d[small][kind][frame] = 0;
          continue;
        }
        // "%d%s" for the normal board, "s%d%s" for the small one, from the normal name.
        std::snprintf(name, sizeof name, "%s%d%s", prefix, frame, kTileNames[kind]);
        t.tiles3d[small][kind][frame] = AddName(name);
      }
    }
    // Counter c shows frame 13 - c: counter 12 "dying1.bmp" ... counter 1 "dying12.bmp".
    for (int counter = 1; counter <= 12; ++counter) {
      std::snprintf(name, sizeof name, "%sdying%d.bmp", prefix, 13 - counter);
      t.dying[small][counter] = AddName(name);
    }
    t.dying[small][0] = t.dying[small][1];
    t.marks[small][0] = AddName(std::string(prefix) + "cross.bmp");
    t.marks[small][1] = AddName(std::string(prefix) + "tick.bmp");
  }
  for (int i = 0; i < 12; ++i) t.popups[i] = AddName(kPopupNames[i]);
  for (int i = 0; i < 4; ++i) t.gravityIndicator[i] = AddName(kGravityIndicatorNames[i]);
}

const GameImageTables& GameImages() {
  GameImagesBuild();
  return State().tables;
}

const char* GameImageName(uint32_t id) {
  ImageModuleState& s = State();
  if (id >= s.names.size()) return "";
  return s.names[id].c_str();
}

BitmapEntry* GameImageHandle(uint32_t id) {
  ImageModuleState& s = State();
  if (id == 0 || id >= s.names.size()) return nullptr;
  // Handles stay valid for the whole run, so one look-up per name is enough.
  if (!s.resolved[id] && s.resolver != nullptr) {
    s.handles[id] = s.resolver(s.names[id].c_str());
    s.resolved[id] = true;
  }
  return s.handles[id];
}

void GameImageSetResolver(GameImageResolver resolver) {
  ImageModuleState& s = State();
  s.resolver = resolver;
  for (size_t i = 1; i < s.resolved.size(); ++i) {
    s.resolved[i] = false;
    s.handles[i] = nullptr;
  }
}
