// Tooltips of the buttons. Depends on: gui/button.h (the hovered button), gui/button_services.h
// (fonts, text measuring and drawing, the box's pieces), gui/focus.h (the keyboard's ring hides
// the box), i18n/language.h (the player's language), platform/dump.h (the "tooltip" field).
#include "gui/tooltip.h"

#include <vector>

#include "gui/button.h"
#include "gui/button_services.h"
#include "gui/focus.h"
#include "i18n/language.h"
#include "platform/dump.h"

namespace {
const int kMaxTextWidth = 300;  // a longer text wraps at spaces
const int kPadding = 6;         // between the edge and the text
const int kPointerGapX = 12;    // the box's corner from the pointer's tip: clear of its arrow
const int kPointerGapY = 22;
const int kScreenMargin = 2;    // the box stays this far inside the picture
const int kPieceSize = 8;       // the pieces are square, this size

struct TooltipState {
  TooltipStyle style{};
  bool styled = false;
  TooltipRepaint repaint = nullptr;
  CButton* button = nullptr;  // the button the pointer rests on
  uint32_t restedMs = 0;
  bool blocked = false;       // a press on this button: no tooltip until the pointer leaves it
  bool shown = false;
  std::string text;           // in the player's language, engine text
  int pointerX = 0, pointerY = 0;  // where the pointer was when the box showed
  bool drawn = false;         // a box was drawn since the last repaint
};
TooltipState g_tooltip;

void Repaint() {
  if (!g_tooltip.drawn) return;
  g_tooltip.drawn = false;
  ButtonsRedrawAll();
  if (g_tooltip.repaint != nullptr) g_tooltip.repaint();
}

void Hide() {
  g_tooltip.shown = false;
  Repaint();
}

// Rest starts again on another button (or none).
void Rest(CButton* button) {
  if (button == g_tooltip.button) return;
  Hide();
  g_tooltip.button = button;
  g_tooltip.restedMs = 0;
  g_tooltip.blocked = false;
}

std::string TextOf(const CButton* button) {
  const char* tooltip = button != nullptr ? button->GetTooltip() : nullptr;
  if (tooltip == nullptr || *tooltip == '\0') return std::string();
  return I18nText(tooltip);
}

FontRecord* Font() {
  const TooltipState& t = g_tooltip;
  if (!t.styled || t.style.fontName == nullptr) return nullptr;
  return ButtonServicesGet().getFont(t.style.fontName, t.style.fontSize);
}

// The lines of a text broken at spaces to the widest line allowed (a word longer than that
// keeps its own line).
std::vector<std::string> Lines(FontRecord* font, const std::string& text) {
  const ButtonServices& services = ButtonServicesGet();
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  while (at < text.size()) {
    size_t space = text.find(' ', at);
    if (space == std::string::npos) space = text.size();
    const std::string word = text.substr(at, space - at);
    at = space + 1;
    if (word.empty()) continue;
    const std::string longer = line.empty() ? word : line + " " + word;
    if (!line.empty() && services.textWidth(font, longer.c_str()) > kMaxTextWidth) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Square pieces laid over a rectangle, the last of each row and column flush with its far edge
// (the pieces are opaque, so the overlap does not show).
void Lay(BitmapEntry* piece, int left, int top, int width, int height) {
  if (piece == nullptr || width <= 0 || height <= 0) return;
  const ButtonServices& services = ButtonServicesGet();
  const int lastX = left + width - kPieceSize;
  const int lastY = top + height - kPieceSize;
  for (int y = top;; y += kPieceSize) {
    if (y > lastY) y = lastY;
    for (int x = left;; x += kPieceSize) {
      if (x > lastX) x = lastX;
      services.drawImage(x, y, piece, 0xFFFFFFFFu);
      if (x == lastX) break;
    }
    if (y == lastY) break;
  }
}

std::string DumpTooltip() {
  return "{\"text\": " + DumpQuote(TooltipText()) +
         ", \"visible\": " + (g_tooltip.shown ? "true" : "false") + "}";
}

struct DumpRegistration {
  DumpRegistration() { DumpRegisterSection("tooltip", DumpTooltip); }
};
DumpRegistration g_dumpRegistration;
}  // namespace

void TooltipPlace(int pointerX, int pointerY, int width, int height, int* x, int* y) {
  const int right = 800 - kScreenMargin;
  const int bottom = 600 - kScreenMargin;
  int left = pointerX + kPointerGapX;
  if (left + width > right) left = pointerX - kPointerGapX - width;
  int top = pointerY + kPointerGapY;
  if (top + height > bottom) top = pointerY - kPointerGapY / 2 - height;
  // A box wider or taller than the room on either side still stays inside the picture.
  if (left + width > right) left = right - width;
  if (top + height > bottom) top = bottom - height;
  if (left < kScreenMargin) left = kScreenMargin;
  if (top < kScreenMargin) top = kScreenMargin;
  *x = left;
  *y = top;
}

void TooltipUpdate(int pointerX, int pointerY, bool leftDown, uint32_t frameMs) {
  TooltipState& t = g_tooltip;
  CButton* hover = ButtonHoverGet();
  // A button on a lower layer (a dialog came over it) is not hovered any more.
  if (hover != nullptr && (hover->GetLayer() != 0 || !hover->IsVisible())) hover = nullptr;
  Rest(hover);
  if (t.button == nullptr) return;
  if (leftDown || ButtonCaptureGet() != nullptr || FocusShown()) {
    t.blocked = true;
    t.restedMs = 0;
    Hide();
    return;
  }
  if (t.blocked || t.shown) return;
  t.restedMs += frameMs;
  if (t.restedMs < kTooltipDelayMs || !t.styled) return;
  t.text = TextOf(t.button);
  if (t.text.empty()) return;
  t.shown = true;
  t.pointerX = pointerX;
  t.pointerY = pointerY;
}

void TooltipDraw() {
  TooltipState& t = g_tooltip;
  if (!t.shown) return;
  FontRecord* font = Font();
  if (font == nullptr) return;
  const ButtonServices& services = ButtonServicesGet();
  const std::vector<std::string> lines = Lines(font, t.text);
  if (lines.empty()) return;
  int textWidth = 0;
  for (const std::string& line : lines) {
    const int width = services.textWidth(font, line.c_str());
    if (width > textWidth) textWidth = width;
  }
  const int lineHeight = t.style.fontSize + 3;
  const int width = textWidth + 2 * kPadding;
  const int height = static_cast<int>(lines.size()) * lineHeight + 2 * kPadding - 3;
  int x = 0, y = 0;
  TooltipPlace(t.pointerX, t.pointerY, width, height, &x, &y);
  Lay(services.findBitmap(t.style.edgePiece), x, y, width, height);
  Lay(services.findBitmap(t.style.fillPiece), x + 1, y + 1, width - 2, height - 2);
  int lineY = y + kPadding;
  for (const std::string& line : lines) {
    GfxTextStyle lineStyle;
    lineStyle.colour = t.style.textColour;
    lineStyle.leftAlign = true;
    services.drawText(font, line.c_str(), x + kPadding, lineY, lineStyle);
    lineY += lineHeight;
  }
  t.drawn = true;
}

void TooltipForget(CButton* button) {
  if (g_tooltip.button != button) return;
  g_tooltip.button = nullptr;
  g_tooltip.restedMs = 0;
  g_tooltip.blocked = false;
  Hide();
}

void TooltipLayerChanged() {
  g_tooltip.button = nullptr;
  g_tooltip.restedMs = 0;
  g_tooltip.blocked = false;
  Hide();
}

void TooltipSetStyle(const TooltipStyle& style) {
  g_tooltip.style = style;
  g_tooltip.styled = true;
}

void TooltipSetRepaint(TooltipRepaint repaint) { g_tooltip.repaint = repaint; }

std::string TooltipText() {
  if (g_tooltip.shown) return g_tooltip.text;
  return TextOf(g_tooltip.button);
}

bool TooltipShown() { return g_tooltip.shown; }
bool TooltipWaiting() {
  const TooltipState& t = g_tooltip;
  return t.button != nullptr && t.styled && !t.blocked && !t.shown;
}

void TooltipReset() {
  const TooltipStyle style = g_tooltip.style;
  const bool styled = g_tooltip.styled;
  const TooltipRepaint repaint = g_tooltip.repaint;
  g_tooltip = TooltipState();
  g_tooltip.style = style;
  g_tooltip.styled = styled;
  g_tooltip.repaint = repaint;
}
