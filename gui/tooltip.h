// Tooltips: a button's tooltip text, in the player's language, in a small box near the pointer
// once the pointer has rested on the button for a while. Only buttons with a tooltip have one
// (the board is no button and has none).
//   TooltipUpdate     once per frame from ButtonsUpdate, after the pointer handling
//   TooltipDraw       the box, after the buttons and the focus ring
//   TooltipForget     a button is going away; TooltipLayerChanged: a screen was pushed or popped
//   TooltipSetStyle   the face, pieces and colours the game draws its tooltips with; until it is
//                     set no tooltip shows
//   TooltipText, TooltipShown   what the box says (or would say) and whether it is on screen
// The box goes when the pointer leaves the button, at a press (it comes back only after the
// pointer has left and come back), when the keyboard focus ring shows and when a dialog opens.
#pragma once

#include <cstdint>
#include <string>

class CButton;

// How long the pointer rests on a button before its tooltip shows.
constexpr uint32_t kTooltipDelayMs = 700;

// Called when a box that was drawn goes, for a renderer that keeps its last picture.
typedef void (*TooltipRepaint)();

struct TooltipStyle {
  const char* fontName;   // the face of the text (as FontGet takes it)
  int fontSize;
  const char* fillPiece;  // square opaque pieces the box is laid from: the inside and its edge
  const char* edgePiece;
  uint32_t textColour;    // 0xAABBGGRR, as captions
};

void TooltipUpdate(int pointerX, int pointerY, bool leftDown, uint32_t frameMs);
// The pointer rests on a button whose tooltip is still to come.
bool TooltipWaiting();
void TooltipDraw();
void TooltipForget(CButton* button);
void TooltipLayerChanged();
void TooltipSetStyle(const TooltipStyle& style);
void TooltipSetRepaint(TooltipRepaint repaint);
// The text of the tooltip shown, or of the one the pointer is waiting for ("" when none), as the
// engine draws it (Windows-1252).
std::string TooltipText();
bool TooltipShown();
void TooltipReset();  // nothing hovered or shown, the style kept (tests)

// Where the box goes for a box of this size and a pointer there: below and right of the
// pointer, turned to its left or above it where the picture ends, never outside the picture.
void TooltipPlace(int pointerX, int pointerY, int width, int height, int* x, int* y);
