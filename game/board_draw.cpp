// Board drawing. Depends on: game/board, game/moves (drag axis, highlight grid), game/match
// (pop-ups), game/progress (the 3D tile option), game/images, game/sounds, graphics/gfx.h,
// graphics/bitmap.h, platform/clock.h (the blink).
#include "game/board_draw.h"

#include <cmath>  // std::pow, std::trunc, std::fabs

#include "game/board.h"
#include "game/images.h"
#include "game/match.h"
#include "game/moves.h"
#include "game/progress.h"
#include "game/sounds.h"
#include "app/engine.h"

namespace {
void FacadeDraw(int x, int y, BitmapEntry* image, const GfxRect& clip, uint32_t tint) {
  if (image == nullptr || image->image == nullptr) return;
  GfxDrawImage(x, y, image->image, &clip, tint);
}

struct BoardDrawModuleState {
  BoardDrawSink sink = FacadeDraw;
  bool goodComboPlayed = false;
};
BoardDrawModuleState& State() {
  static BoardDrawModuleState state;
  return state;
}

void DrawId(int x, int y, uint32_t imageId, const GfxRect& clip, uint32_t tint) {
  State().sink(x, y, GameImageHandle(imageId), clip, tint);
}

int ClampFrame(int frame) { return frame < 0 ? 0 : (frame > 4 ? 4 : frame); }

// The tilt frame of a 3D tile: 0..4 leaning sideways, 5..9 up and down, 7 upright.
int TiltFrame(float wobbleX, float wobbleY) {
  int fx = ClampFrame(4 - static_cast<int>(std::trunc(wobbleX + 2.5f)));
  int fy = ClampFrame(static_cast<int>(std::trunc(wobbleY + 2.5f)));
  return std::fabs(wobbleY) < std::fabs(wobbleX) ? fx : fy + 5;
}

void DrawPosition(int i, int j, float dt, float damping, bool blink, uint32_t tint,
                  const GfxRect& clip) {
  CBoard& board = BoardGet();
  const DragState& drag = DragGet();
  BoardDrawModuleState& s = State();
  const int columns = board.columns, rows = board.rows;
  const int a = (i - 1 + columns) % columns;
  const int b = (j - 1 + rows) % rows;
  BoardCell& cell = board.cells[a * kBoardStore + b];
  int x = board.rowOffsets[b] + (i - 1) * board.tileSize + board.left;
  int y = (j - 1) * board.tileSize + board.columnOffsets[a] + board.top;
  const int fall = cell.fallOffset;
  if (fall != 0) DrawId(x, y, board.tileImages[Empty], clip, kBoardTintHalf);
  switch (board.gravity) {
    case 0: y += fall; break;
    case 1: x -= fall; break;
    case 2: y -= fall; break;
    case 3: x += fall; break;
    default: break;
  }
  const bool innerColumn = i >= 1 && i <= columns;
  const bool innerRow = j >= 1 && j <= rows;
  // NOTE: only the board's own positions move the tilt; the ring's wrapped copies read it.
  if (innerColumn) {
    cell.wobbleX = damping * cell.wobbleX + static_cast<float>(x - cell.x) * dt * 80.0f;
  }
  if (innerRow) {
    cell.wobbleY = damping * cell.wobbleY + static_cast<float>(y - cell.y) * dt * 80.0f;
  }
  const int frame = TiltFrame(cell.wobbleX, cell.wobbleY);
  uint32_t image = cell.image;
  const bool tiles3d = ProgressRecord().bonus3d != 0;
  const bool tiltable = (cell.kind >= 0 && cell.kind < kOrdinaryKindCount) || cell.kind == Wildcard;
  if (tiles3d && frame != 2 && frame != 7 && tiltable) {
    image = GameImages().tiles3d[columns == 16 ? 1 : 0][cell.kind][frame];
  }
  DrawId(x, y, image, clip, tint);
  if (innerColumn) cell.x = x;
  if (innerRow) cell.y = y;
  if (drag.axis != DRAG_NONE && blink) {
    if (drag.highlight[a * kBoardStore + b] == 1) {
      DrawId(x, y, board.markImages != nullptr ? board.markImages[1] : 0, clip, tint);
      if (!s.goodComboPlayed) {
        GameSound("goodcombo");
        s.goodComboPlayed = true;
      }
    }
  } else {
    s.goodComboPlayed = false;
  }
}

void DrawPopups(const GfxRect& clip) {
  const MatchState& match = MatchGet();
  for (const Popup& popup : match.popups) {
    if (!popup.active) continue;
    DrawId(static_cast<int>(std::trunc(popup.x)), static_cast<int>(std::trunc(popup.y)),
           popup.image, clip, kGfxTintNone);
  }
}
}  // namespace

void DrawBoard(uint32_t frameMs, bool covered) {
  CBoard& board = BoardGet();
  if (board.columns <= 0 || board.rows <= 0 || board.columns > kBoardStore ||
      board.rows > kBoardStore) {
    return;
  }
  const float dt = static_cast<float>(frameMs) / 1000.0f;
  const float damping = static_cast<float>(std::pow(static_cast<double>(dt), 0.16));
  const bool blink = (ClockNowMs() & 0x1FF) < 255;
  // NOTE: the half-transparent tiles are drawn over what the last frame left on the board, so
  // moving tiles trail behind them. Under a dialog nothing of the board moves, but the dialog's
  // own captions and buttons would trail the same way as they slide in or change: the tiles
  // cover them fully then (a still tile looks the same either way).
  const uint32_t tint =
      ProgressRecord().bonus3d != 0 || covered ? kBoardTintOpaque : kBoardTintHalf;
  const GfxRect clip{board.left, board.top, board.right, board.bottom};
  const int columns = board.columns, rows = board.rows;
  // NOTE: tiles further along the fall are drawn first, so a falling tile overlapping the next
  // cell is drawn over the one it moves towards.
  switch (board.gravity) {
    case 0:
      for (int i = 0; i <= columns + 1; ++i) {
        for (int j = rows + 1; j >= 0; --j) DrawPosition(i, j, dt, damping, blink, tint, clip);
      }
      break;
    case 3:
      for (int i = columns + 1; i >= 0; --i) {
        for (int j = 0; j <= rows + 1; ++j) DrawPosition(i, j, dt, damping, blink, tint, clip);
      }
      break;
    default:
      for (int i = 0; i <= columns + 1; ++i) {
        for (int j = 0; j <= rows + 1; ++j) DrawPosition(i, j, dt, damping, blink, tint, clip);
      }
      break;
  }
  DrawPopups(clip);
}

void DrawBoardHidden() {
  const CBoard& board = BoardGet();
  if (board.columns <= 0 || board.rows <= 0 || board.tileSize <= 0 || !board.tileImages) return;
  const GfxRect clip{board.left, board.top, board.right, board.bottom};
  for (int j = 0; j < board.rows; ++j) {
    for (int i = 0; i < board.columns; ++i) {
      DrawId(board.left + i * board.tileSize, board.top + j * board.tileSize,
             board.tileImages[Empty], clip, kBoardTintOpaque);
    }
  }
}

void BoardDrawImage(int x, int y, BitmapEntry* image, const GfxRect& clip, uint32_t tint) {
  State().sink(x, y, image, clip, tint);
}

void BoardDrawSetSink(BoardDrawSink sink) { State().sink = sink != nullptr ? sink : FacadeDraw; }
bool BoardGoodComboFlag() { return State().goodComboPlayed; }
void BoardDrawReset() { State().goodComboPlayed = false; }
