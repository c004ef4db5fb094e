// Board drawing: every tile at its cell moved by the drag and fall offsets, the wrapped ring
// around a dragged line, the tilt frames of the 3D tile set, the blinking ticks of potential
// combos while a line is dragged, and the score pop-ups on top; all clipped to the board.
//
//   DrawBoard           once per frame from the game screen's draw
//   BoardDrawSetSink    where the draw calls go (the graphics facade unless a test listens)
#pragma once

#include <cstdint>

struct BitmapEntry;
struct GfxRect;

// Tints of the board: the 3D tile set is drawn opaque, the flat tiles half transparent.
constexpr uint32_t kBoardTintOpaque = 0xFFFFFFFFu;
constexpr uint32_t kBoardTintHalf = 0x80FFFFFFu;

// covered: a dialog is over the game screen; the tiles are then drawn opaque (see the .cpp).
void DrawBoard(uint32_t frameMs, bool covered = false);
// Every cell as an empty tile, opaque: the board hidden (a timed game's pause) but its frame kept.
void DrawBoardHidden();

// One image draw of the board (image none draws nothing on the facade).
typedef void (*BoardDrawSink)(int x, int y, BitmapEntry* image, const GfxRect& clip,
                              uint32_t tint);
void BoardDrawSetSink(BoardDrawSink sink);  // none restores the facade
// One image through the sink (the game screen's logo goes the same way as the board).
void BoardDrawImage(int x, int y, BitmapEntry* image, const GfxRect& clip, uint32_t tint);
// The "goodcombo" flag: set once the sound played for the current blink period.
bool BoardGoodComboFlag();
void BoardDrawReset();  // the flag cleared (tests)
