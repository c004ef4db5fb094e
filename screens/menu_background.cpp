// The menu background panels. Pieces are looked up and drawn through the buttons' service table
// (gui/button_services.h), the same path the buttons' own images take.
// Depends on: gui/behaviour.h, gui/button.h, gui/button_services.h.
#include "screens/menu_background.h"

#include <cstdlib>  // strtol
#include <cstring>  // strncmp

#include "app/engine.h"

const char* const kMenuBackgroundBehaviour = "CMenuBackground";

namespace {
enum Piece {
  PIECE_TOP_LEFT,
  PIECE_TOP,
  PIECE_TOP_RIGHT,
  PIECE_RIGHT,
  PIECE_BOTTOM_RIGHT,
  PIECE_BOTTOM,
  PIECE_BOTTOM_LEFT,
  PIECE_LEFT,
  PIECE_MIDDLE,
  PIECE_COUNT
};

const char* const kPieceNames[PIECE_COUNT] = {
    "lt_menu.bmp", "t_menu.bmp", "rt_menu.bmp", "r_menu.bmp", "rb_menu.bmp",
    "b_menu.bmp",  "lb_menu.bmp", "l_menu.bmp", "m_menu.bmp",
};

// NOTE: the panel is see-through under the Direct3D-style renderer; the other one ignores tints.
const uint32_t kPanelTint = 0xD0FFFFFFu;
// A panel over another dialog's panel is opaque: the dialog below would show through it.
const uint32_t kCoveringPanelTint = 0xFFFFFFFFu;

struct MenuBackgroundState {
  BitmapEntry* pieces[PIECE_COUNT] = {};
  int widths[PIECE_COUNT] = {};
  int heights[PIECE_COUNT] = {};
  bool complete = false;
};
MenuBackgroundState g_menu;

void DrawPiece(int piece, int x, int y, uint32_t tint) {
  ButtonServicesGet().drawImage(x, y, g_menu.pieces[piece], tint);
}

// Another panel lies below this one, on a deeper layer (a dialog under this dialog).
bool PanelBelow(const CButton* panel) {
  for (const CButton* button = ButtonsFirst(); button != nullptr; button = button->next) {
    if (button == panel || !button->IsVisible() || button->GetLayer() <= panel->GetLayer()) {
      continue;
    }
    const BehaviourInstance* instance = button->GetBehaviour();
    if (instance != nullptr && instance->behaviour->draw == MenuBackgroundDraw) return true;
  }
  return false;
}

// The pages of How to Play are read, not glanced at: their panel is opaque wherever they show
// (over the options, and on the first run over the game screen).
bool PanelToRead(const CButton* panel) {
  const char* tag = panel->GetLayoutTag();
  return tag != nullptr && std::strncmp(tag, "RESOURCES/INTRO", 15) == 0;
}

int ParseSize(const char* text) {
  if (text == nullptr) return 0;
  return static_cast<int>(std::strtol(text, nullptr, 10));
}
}  // namespace

void MenuBackgroundSetup() {
  const ButtonServices& services = ButtonServicesGet();
  g_menu = MenuBackgroundState();
  g_menu.complete = true;
  for (int piece = 0; piece < PIECE_COUNT; ++piece) {
    BitmapEntry* entry = services.findBitmap(kPieceNames[piece]);
    g_menu.pieces[piece] = entry;
    g_menu.widths[piece] = entry != nullptr ? services.imageWidth(entry) : 0;
    g_menu.heights[piece] = entry != nullptr ? services.imageHeight(entry) : 0;
    // NOTE: a missing piece, or one of no size, would leave a loop below without a step.
    if (entry == nullptr || g_menu.widths[piece] <= 0 || g_menu.heights[piece] <= 0) {
      g_menu.complete = false;
    }
  }
  BehaviourRegister(kMenuBackgroundBehaviour, nullptr, nullptr, MenuBackgroundDraw, nullptr);
}

bool MenuBackgroundComplete() { return g_menu.complete; }

void MenuBackgroundDraw(CButton* button, int x, int y) {
  if (!g_menu.complete || button == nullptr) return;
  const int* w = g_menu.widths;
  const int* h = g_menu.heights;
  // The panel slides in with its buttons: captions and buttons never float off their panel.
  if (button->GetLayer() == 0) y = static_cast<int>(static_cast<float>(y) + SlideOffsetGet());
  const uint32_t tint =
      PanelBelow(button) || PanelToRead(button) ? kCoveringPanelTint : kPanelTint;
  const int right = x + ParseSize(button->GetParam1());
  const int bottom = y + ParseSize(button->GetParam2());
  // Pieces are never cut: the right column and the bottom row start at the first tile position
  // at or past the panel's width and height. Row heights come from the right-hand pieces.
  DrawPiece(PIECE_TOP_LEFT, x, y, tint);
  int cx = x + w[PIECE_TOP_LEFT];
  for (; cx < right; cx += w[PIECE_TOP]) DrawPiece(PIECE_TOP, cx, y, tint);
  DrawPiece(PIECE_TOP_RIGHT, cx, y, tint);
  int cy = y + h[PIECE_TOP_RIGHT];
  for (; cy < bottom; cy += h[PIECE_RIGHT]) {
    DrawPiece(PIECE_LEFT, x, cy, tint);
    cx = x + w[PIECE_LEFT];
    for (; cx < right; cx += w[PIECE_MIDDLE]) DrawPiece(PIECE_MIDDLE, cx, cy, tint);
    DrawPiece(PIECE_RIGHT, cx, cy, tint);
  }
  DrawPiece(PIECE_BOTTOM_LEFT, x, cy, tint);
  cx = x + w[PIECE_BOTTOM_LEFT];
  for (; cx < right; cx += w[PIECE_BOTTOM]) DrawPiece(PIECE_BOTTOM, cx, cy, tint);
  DrawPiece(PIECE_BOTTOM_RIGHT, cx, cy, tint);
}
