// Board drawing: the draw calls DrawBoard makes (position, image, tint) for small crafted boards,
// seen through a recording sink and image handles that carry their names.
#include <gtest/gtest.h>

#include <cmath>  // std::pow
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/board_draw.h"
#include "game/images.h"
#include "graphics/bitmap.h"
#include "graphics/gfx.h"
#include "platform/clock.h"
#include "tests/game/game_fixture.h"

namespace {
struct DrawCall {
  int x, y;
  std::string image;
  uint32_t tint;
  GfxRect clip;
};
std::vector<DrawCall> g_calls;

// Handles whose path is the image name, so that a draw call says what it drew.
BitmapEntry* NamedHandle(const char* name) {
  static std::map<std::string, std::unique_ptr<BitmapEntry>> entries;
  static std::map<std::string, std::string> names;
  std::unique_ptr<BitmapEntry>& entry = entries[name];
  if (!entry) {
    names[name] = name;
    entry.reset(new BitmapEntry{});
    entry->path = &names[name][0];
  }
  return entry.get();
}

void Record(int x, int y, BitmapEntry* image, const GfxRect& clip, uint32_t tint) {
  g_calls.push_back({x, y, image ? image->path : "", tint, clip});
}

std::string Name3d(int kind, int frame) {
  return GameImageName(GameImages().tiles3d[0][kind][frame]);
}
std::string NameOf(int kind) { return GameImageName(GameImages().tiles[0][kind]); }

class BoardDraw : public testing::Test {
 protected:
  void SetUp() override {
    GameImageSetResolver(NamedHandle);
    BoardDrawSetSink(Record);
    BoardDrawReset();
    GameTestReset(0);
    SetBoard(QuietBoard());
    ProgressRecord().bonus3d = 0;
    ClockUseVirtual(0);  // blink on: (0 & 0x1FF) < 255
    Settle();
  }
  void TearDown() override {
    BoardDrawSetSink(nullptr);
    GameImageSetResolver(BitmapFind);
    ProgressRecord().bonus3d = 0;
  }
  // Draws until every tile stands still where it is drawn, then forgets those calls.
  void Settle() {
    for (int n = 0; n < 40; ++n) DrawBoard(16);
    g_calls.clear();
  }
  // The calls whose 48-pixel square shows inside the clip rectangle.
  static std::vector<DrawCall> Visible(const std::vector<DrawCall>& calls, int size = 48) {
    std::vector<DrawCall> shown;
    for (const DrawCall& c : calls) {
      if (c.x + size > c.clip.left && c.x < c.clip.right && c.y + size > c.clip.top &&
          c.y < c.clip.bottom) {
        shown.push_back(c);
      }
    }
    return shown;
  }
};

TEST_F(BoardDraw, StillBoardShowsEachCellOnceHalfTransparentClippedToTheBoard) {
  const CBoard& board = BoardGet();
  DrawBoard(16);
  ASSERT_EQ(g_calls.size(), 14u * 11u);  // one ring wider than the board
  std::vector<DrawCall> shown = Visible(g_calls);
  EXPECT_EQ(shown.size(), 12u * 9u);
  for (const DrawCall& c : g_calls) {
    EXPECT_EQ(c.tint, kBoardTintHalf);
    EXPECT_EQ(c.clip.left, board.left);
    EXPECT_EQ(c.clip.top, board.top);
    EXPECT_EQ(c.clip.right, board.right);
    EXPECT_EQ(c.clip.bottom, board.bottom);
  }
  // The top-left cell is where it belongs and shows its own (flat) image.
  const BoardCell& cell = BoardCellAt(0, 0);
  EXPECT_EQ(cell.x, board.left);
  EXPECT_EQ(cell.y, board.top);
  bool found = false;
  for (const DrawCall& c : shown) {
    if (c.x == board.left && c.y == board.top) {
      found = true;
      EXPECT_EQ(c.image, NameOf(cell.kind));
    }
  }
  EXPECT_TRUE(found);
}

TEST_F(BoardDraw, DraggedRowWrapsItsLastTileInAtTheLeftEdge) {
  const CBoard& board = BoardGet();
  BoardGet().rowOffsets[3] = 20;
  DrawBoard(16);
  const int rowY = board.top + 3 * 48;
  std::vector<DrawCall> row;
  for (const DrawCall& c : Visible(g_calls)) {
    if (c.y == rowY) row.push_back(c);
  }
  // 12 whole tiles moved right, the left one of them partly cut, plus the wrapped copy.
  ASSERT_EQ(row.size(), 13u);
  bool wrapped = false;
  for (const DrawCall& c : row) {
    if (c.x == board.left - 48 + 20) {
      wrapped = true;
      EXPECT_EQ(c.image, NameOf(BoardCellAt(11, 3).kind));
      EXPECT_EQ(board.left - c.x, 28);  // the part the clip rectangle cuts away
    }
  }
  EXPECT_TRUE(wrapped);
  // The other rows are untouched: still exactly one tile per column.
  EXPECT_EQ(Visible(g_calls).size(), 12u * 9u + 1u);
}

TEST_F(BoardDraw, DrawingOrderFollowsGravitySoFallingTilesComeFirst) {
  struct Case {
    uint32_t gravity;
    bool columnsAscending;
    bool rowsAscending;
  } cases[] = {{0, true, false}, {1, true, true}, {2, true, true}, {3, false, true}};
  const CBoard& board = BoardGet();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gravity);
    BoardGet().gravity = c.gravity;
    g_calls.clear();
    DrawBoard(16);
    ASSERT_EQ(g_calls.size(), 154u);
    // The first column visited, its rows in order.
    int firstX = g_calls[0].x;
    EXPECT_EQ(firstX, c.columnsAscending ? board.left - 48 : board.left + 12 * 48);
    EXPECT_EQ(g_calls[0].y, c.rowsAscending ? board.top - 48 : board.top + 9 * 48);
    EXPECT_EQ(g_calls[1].y - g_calls[0].y, c.rowsAscending ? 48 : -48);
    EXPECT_EQ(g_calls[11].x, firstX + (c.columnsAscending ? 48 : -48));
  }
}

TEST_F(BoardDraw, FallingTileLeavesAnEmptyTileBehindAndMovesAlongTheGravity) {
  struct Case {
    uint32_t gravity;
    int dx, dy;
  } cases[] = {{0, 0, 10}, {1, -10, 0}, {2, 0, -10}, {3, 10, 0}};
  const CBoard& board = BoardGet();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gravity);
    BoardGet().gravity = c.gravity;
    BoardCellAt(5, 4).fallOffset = 10;
    g_calls.clear();
    DrawBoard(16);
    const int homeX = board.left + 5 * 48, homeY = board.top + 4 * 48;
    int empties = 0, tiles = 0;
    for (size_t n = 0; n < g_calls.size(); ++n) {
      const DrawCall& d = g_calls[n];
      if (d.x == homeX && d.y == homeY && d.image == NameOf(Empty)) {
        ++empties;
        EXPECT_EQ(d.tint, kBoardTintHalf);
        ASSERT_LT(n + 1, g_calls.size());
        EXPECT_EQ(g_calls[n + 1].x, homeX + c.dx);  // the tile itself, right after
        EXPECT_EQ(g_calls[n + 1].y, homeY + c.dy);
        ++tiles;
      }
    }
    EXPECT_EQ(empties, 1);
    EXPECT_EQ(tiles, 1);
    EXPECT_EQ(BoardCellAt(5, 4).x, homeX + c.dx);  // remembered for the tilt
    BoardCellAt(5, 4).fallOffset = 0;
    Settle();
  }
}

TEST_F(BoardDraw, ThreeDTilesTiltWhileMovingAndStandUprightAtRest) {
  ProgressRecord().bonus3d = 1;
  const CBoard& board = BoardGet();
  const int kind = BoardCellAt(4, 2).kind;
  const int x = board.left + 4 * 48, y = board.top + 2 * 48;
  auto imageAt = [&](int atX, int atY) {
    for (const DrawCall& c : g_calls) {
      if (c.x == atX && c.y == atY) return c;
    }
    return DrawCall{0, 0, "(none)", 0, {}};
  };
  DrawBoard(16);
  EXPECT_EQ(imageAt(x, y).image, NameOf(kind));  // frame 7: the tile's own image
  EXPECT_EQ(imageAt(x, y).tint, kBoardTintOpaque);
  // A quick move right: the row offset jumps 10 pixels in one 16 ms frame.
  BoardGet().rowOffsets[2] = 10;
  g_calls.clear();
  DrawBoard(16);
  // wobble x = 10 * 0.016 * 80 = 12.8: fx = 4 - trunc(15.3), held at 0.
  EXPECT_FLOAT_EQ(BoardCellAt(4, 2).wobbleX, 12.8f);
  EXPECT_EQ(imageAt(x + 10, y).image, Name3d(kind, 0));
  // Still again: the tilt dies down through frame 1 to the upright image.
  std::vector<std::string> seen;
  for (int n = 0; n < 30; ++n) {
    g_calls.clear();
    DrawBoard(16);
    std::string image = imageAt(x + 10, y).image;
    if (seen.empty() || seen.back() != image) seen.push_back(image);
  }
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen.front(), Name3d(kind, 0));
  EXPECT_EQ(seen.back(), NameOf(kind));
  for (const std::string& image : seen) {
    EXPECT_TRUE(image == Name3d(kind, 0) || image == Name3d(kind, 1) || image == NameOf(kind))
        << image;
  }
}

TEST_F(BoardDraw, TheTiltFramesTable) {
  // (wobble x, wobble y) -> frame; frames 2 and 7 keep the tile's own image.
  struct Case {
    float wobbleX, wobbleY;
    int frame;  // -1: the tile's own image
  } cases[] = {
      {0.0f, 0.0f, -1},  {12.8f, 0.0f, 0},   {1.6f, 0.0f, 0},  {0.6f, 0.0f, 1},
      {-0.6f, 0.0f, 3},  {-1.6f, 0.0f, 4},
      {-9.0f, 1.0f, 4},  {0.0f, 3.0f, 9},    {0.0f, -3.0f, 5}, {0.4f, -1.0f, 6},
      {-2.4f, 2.4f, 9},  {0.3f, 0.1f, -1},
  };
  ProgressRecord().bonus3d = 1;
  const CBoard& board = BoardGet();
  const int kind = BoardCellAt(6, 6).kind;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wobbleX << ", " << c.wobbleY);
    // A tile at rest only damps its tilt, so the stored value is the wanted one undamped.
    BoardCell& cell = BoardCellAt(6, 6);
    const float damping = static_cast<float>(std::pow(0.016, 0.16));
    cell.wobbleX = c.wobbleX / damping;
    cell.wobbleY = c.wobbleY / damping;
    g_calls.clear();
    DrawBoard(16);
    std::string drawn;
    for (const DrawCall& d : g_calls) {
      if (d.x == board.left + 6 * 48 && d.y == board.top + 6 * 48) drawn = d.image;
    }
    EXPECT_EQ(drawn, c.frame < 0 ? NameOf(kind) : Name3d(kind, c.frame));
  }
}

TEST_F(BoardDraw, PotentialComboTicksBlinkWithOneGoodComboPerBlink) {
  DragState& drag = DragGet();
  drag.axis = DRAG_ROW;
  const int cells[3][2] = {{2, 1}, {3, 1}, {4, 1}};
  for (const auto& c : cells) drag.highlight[c[0] * kBoardStore + c[1]] = 1;
  const std::string tick = GameImageName(GameImages().marks[0][1]);
  auto ticks = [&] {
    int n = 0;
    for (const DrawCall& c : Visible(g_calls)) n += c.image == tick;
    return n;
  };
  struct Step {
    uint32_t clockMs;
    int ticks;
    int goodCombos;  // in the sound log so far
  } steps[] = {{0, 3, 1}, {100, 3, 1}, {254, 3, 1}, {255, 0, 1}, {400, 0, 1},
               {512, 3, 2}, {800, 0, 2}, {1024, 3, 3}};
  GameSoundLogClear();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.clockMs);
    ClockUseVirtual(s.clockMs);
    g_calls.clear();
    DrawBoard(16);
    EXPECT_EQ(ticks(), s.ticks);
    EXPECT_EQ(CountSound("goodcombo"), s.goodCombos);
  }
  // No drag axis: no ticks, and the flag is cleared for the next drag.
  drag.axis = DRAG_NONE;
  ClockUseVirtual(0);
  g_calls.clear();
  DrawBoard(16);
  EXPECT_EQ(ticks(), 0);
  EXPECT_FALSE(BoardGoodComboFlag());
}

TEST_F(BoardDraw, PopupsComeLastUntintedAndAnEmptyBoardDrawsNothing) {
  PopupAdd(200, 150, 0);
  PopupAdd(300, 250, 10);
  DrawBoard(16);
  ASSERT_GE(g_calls.size(), 2u);
  const DrawCall& second = g_calls[g_calls.size() - 1];
  const DrawCall& first = g_calls[g_calls.size() - 2];
  EXPECT_EQ(first.image, "100.bmp");
  EXPECT_EQ(first.x, 200);
  EXPECT_EQ(first.y, 150);
  EXPECT_EQ(first.tint, kGfxTintNone);
  EXPECT_EQ(second.image, "combo.bmp");
  EXPECT_EQ(second.tint, kGfxTintNone);

  BoardGet().columns = 0;
  g_calls.clear();
  DrawBoard(16);
  EXPECT_TRUE(g_calls.empty());
}
}  // namespace
