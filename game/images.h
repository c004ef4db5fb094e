// The game's image tables: every image name the board, the pop-ups and the HUD look up, built
// once when the application object is created. Cells and pop-ups keep 32-bit image ids; an id
// resolves to the bitmap registry's handle when something is drawn.
//
//   GameImagesBuild    builds the name tables (idempotent)
//   GameImageName      the file name of an id ("" for id 0, no image)
//   GameImageHandle    the bitmap handle of an id (none when the registry lacks it)
#pragma once

#include <cstdint>

struct BitmapEntry;

// Image ids by table. Id 0 is "no image".
struct GameImageTables {
  uint32_t tiles[2][14];         // [small][kind]
  uint32_t tiles3d[2][14][16];   // [small][kind][frame 0..9]
  uint32_t dying[2][13];         // [small][counter]; entry 0 repeats the last frame
  uint32_t marks[2][2];          // [small][0 cross, 1 tick]
  uint32_t popups[12];           // 0..8 "100".."900", 9 allclear, 10 combo, 11 cascade
  uint32_t gravityIndicator[4];  // by direction
};

void GameImagesBuild();
const GameImageTables& GameImages();
const char* GameImageName(uint32_t id);
BitmapEntry* GameImageHandle(uint32_t id);
// Handles come from the bitmap registry (BitmapFind); tests and tools may install another resolver.
typedef BitmapEntry* (*GameImageResolver)(const char* name);
void GameImageSetResolver(GameImageResolver resolver);
