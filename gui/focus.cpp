// The keyboard and gamepad focus ring. Depends on: gui/button.h (the list, the handler),
// gui/button_services.h (the ring's image, the click's sound), platform/input.h (the keys),
// platform/dump.h (the "focus" field of the state snapshot).
#include "gui/focus.h"

#include <algorithm>  // std::stable_sort, std::min
#include <cctype>     // tolower
#include <cstdlib>    // std::abs
#include <string>
#include <vector>

#include "gui/button.h"
#include "gui/button_services.h"
#include "platform/dump.h"
#include "platform/input.h"

namespace {
// The ring: square pieces of this size laid around the button, this far outside it.
const char* const kRingPiece = "focusring.bmp";
const int kRingPieceSize = 3;
const int kRingGap = 2;

struct FocusState {
  CButton* focused = nullptr;
  bool shown = false;
  bool boardKeys = false;
  FocusBackFinder backFinder = nullptr;
  FocusBackFinder mainFinder = nullptr;
  FocusRepaint repaint = nullptr;
  bool pointerKnown = false;
  int pointerX = 0;
  int pointerY = 0;
  bool ringDrawn = false;  // a ring was drawn since the last repaint
};
FocusState g_focus;

bool Clickable(const CButton* button) {
  return button->layerDepth == 0 && button->visible &&
         button->images[BUTTON_STATE_NORMAL] != nullptr &&
         button->images[BUTTON_STATE_PRESSED] != nullptr;
}

struct Box {
  CButton* button;
  int x, y, width, height;
  int CentreX() const { return x + width / 2; }
  int CentreY() const { return y + height / 2; }
};

Box BoxOf(CButton* button) {
  Box box{button, button->currentX, button->currentY, 0, 0};
  button->GetSize(&box.width, &box.height);
  return box;
}

// The clickable buttons of the top layer in reading order: rows from the top, each row from
// the left; two buttons share a row when their middles are less than half the lower one apart.
std::vector<Box> ReadingOrder() {
  std::vector<Box> boxes;
  for (CButton* button = ButtonsFirst(); button != nullptr; button = button->next) {
    if (Clickable(button)) boxes.push_back(BoxOf(button));
  }
  std::stable_sort(boxes.begin(), boxes.end(),
                   [](const Box& a, const Box& b) { return a.CentreY() < b.CentreY(); });
  size_t rowStart = 0;
  while (rowStart < boxes.size()) {
    size_t rowEnd = rowStart + 1;
    while (rowEnd < boxes.size()) {
      int lower = std::min(boxes[rowStart].height, boxes[rowEnd].height);
      if (boxes[rowEnd].CentreY() - boxes[rowStart].CentreY() >= lower / 2) break;
      ++rowEnd;
    }
    std::stable_sort(boxes.begin() + rowStart, boxes.begin() + rowEnd,
                     [](const Box& a, const Box& b) { return a.x < b.x; });
    rowStart = rowEnd;
  }
  return boxes;
}

int IndexOf(const std::vector<Box>& boxes, const CButton* button) {
  for (size_t i = 0; i < boxes.size(); ++i) {
    if (boxes[i].button == button) return static_cast<int>(i);
  }
  return -1;
}

// NOTE: only a ring that was drawn leaves pixels behind (in a renderer that keeps its picture),
// so a ring that first appears asks for nothing; one that moves or goes asks for a repaint.
void Repaint() {
  if (!g_focus.ringDrawn) return;
  g_focus.ringDrawn = false;
  ButtonsRedrawAll();
  if (g_focus.repaint != nullptr) g_focus.repaint();
}

void SetFocus(CButton* button) {
  if (g_focus.focused == button && g_focus.shown == (button != nullptr)) return;
  g_focus.focused = button;
  g_focus.shown = button != nullptr;
  Repaint();
}

// Tab order: the next (or previous) button in reading order, round from the end to the start.
void MoveInOrder(int step) {
  std::vector<Box> boxes = ReadingOrder();
  if (boxes.empty()) return;
  int at = IndexOf(boxes, g_focus.focused);
  int count = static_cast<int>(boxes.size());
  int next = at < 0 ? (step > 0 ? 0 : count - 1) : ((at + step) % count + count) % count;
  SetFocus(boxes[static_cast<size_t>(next)].button);
}

// Arrow keys: the nearest button that way (within a wide cone), nearer in line counting more;
// with none that way, the next or previous in reading order.
void MoveToward(int dx, int dy) {
  if (g_focus.focused == nullptr) {
    MoveInOrder(dx + dy > 0 ? 1 : -1);
    return;
  }
  std::vector<Box> boxes = ReadingOrder();
  const Box from = BoxOf(g_focus.focused);
  CButton* best = nullptr;
  long bestScore = 0;
  for (const Box& box : boxes) {
    if (box.button == g_focus.focused) continue;
    long along = static_cast<long>(box.CentreX() - from.CentreX()) * dx +
                 static_cast<long>(box.CentreY() - from.CentreY()) * dy;
    long across = std::abs(static_cast<long>(box.CentreX() - from.CentreX()) * dy) +
                  std::abs(static_cast<long>(box.CentreY() - from.CentreY()) * dx);
    if (along <= 0 || across > along * 2) continue;
    long score = along + 2 * across;
    if (best == nullptr || score < bestScore) {
      best = box.button;
      bestScore = score;
    }
  }
  if (best != nullptr) {
    SetFocus(best);
  } else {
    MoveInOrder(dx + dy > 0 ? 1 : -1);
  }
}

void Click(CButton* button) {
  if (button->images[BUTTON_STATE_PRESSED] != nullptr) ButtonServicesGet().playSound("selected");
  if (ButtonHandler handler = ButtonHandlerGet()) handler(button, BUTTON_CLICK);
}

std::string Lower(const char* text) {
  std::string out = text != nullptr ? text : "";
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The top layout's Back: the id its screen names, else a clickable button captioned "Back".
CButton* BackButton() {
  const char* tag = nullptr;
  for (CButton* button = ButtonsFirst(); button != nullptr && tag == nullptr; button = button->next) {
    if (button->layerDepth == 0) tag = button->GetLayoutTag();
  }
  int id = g_focus.backFinder != nullptr && tag != nullptr ? g_focus.backFinder(tag) : 0;
  for (CButton* button = ButtonsFirst(); button != nullptr; button = button->next) {
    if (!Clickable(button)) continue;
    if (id != 0 ? button->id == id : Lower(button->GetText()) == "back") return button;
  }
  return nullptr;
}

// The top layout's main button, as its screen names it (the way on of a result page), when it is
// there to be clicked.
CButton* MainButton() {
  if (g_focus.mainFinder == nullptr) return nullptr;
  const char* tag = nullptr;
  for (CButton* button = ButtonsFirst(); button != nullptr && tag == nullptr; button = button->next) {
    if (button->layerDepth == 0) tag = button->GetLayoutTag();
  }
  const int id = tag != nullptr ? g_focus.mainFinder(tag) : 0;
  if (id == 0) return nullptr;
  for (CButton* button = ButtonsFirst(); button != nullptr; button = button->next) {
    if (Clickable(button) && button->id == id) return button;
  }
  return nullptr;
}

// The one button of a dialog (a top layer over another) that has a single clickable button.
CButton* LoneDialogButton() {
  bool overAnother = false;
  for (CButton* button = ButtonsFirst(); button != nullptr && !overAnother; button = button->next) {
    overAnother = button->layerDepth > 0;
  }
  if (!overAnother) return nullptr;
  std::vector<Box> boxes = ReadingOrder();
  return boxes.size() == 1 ? boxes[0].button : nullptr;
}

// NOTE: taps, not the held bit: a quick press let go before the frame still moves the ring.
bool Pressed(uint8_t key) { return KeyTapped(key); }

std::string DumpFocus() {
  return std::to_string(g_focus.shown && g_focus.focused != nullptr ? g_focus.focused->id : -1);
}

struct DumpRegistration {
  DumpRegistration() { DumpRegisterSection("focus", DumpFocus); }
};
DumpRegistration g_dumpRegistration;
}  // namespace

bool FocusUpdate(int pointerX, int pointerY) {
  FocusState& f = g_focus;
  // A pointer that moves hands the menus back to the mouse.
  if (!f.pointerKnown || pointerX != f.pointerX || pointerY != f.pointerY) {
    bool moved = f.pointerKnown;
    f.pointerKnown = true;
    f.pointerX = pointerX;
    f.pointerY = pointerY;
    if (moved && f.shown) SetFocus(nullptr);
  }
  if (f.focused != nullptr && !Clickable(f.focused)) f.focused = nullptr;
  if (f.shown && f.focused == nullptr) {
    // A new screen came up while the keys were in use: the ring goes to its first button,
    // except on the board, which has the keys to itself.
    if (f.boardKeys) {
      SetFocus(nullptr);
    } else {
      MoveInOrder(1);
    }
  }

  bool tab = Pressed(VK_CODE_TAB);
  bool up = false, down = false, left = false, right = false, click = Pressed(VK_CODE_RETURN);
  if (!f.boardKeys) {
    up = KeyTappedAny({VK_CODE_UP, VK_CODE_PAD_UP});
    down = KeyTappedAny({VK_CODE_DOWN, VK_CODE_PAD_DOWN});
    left = KeyTappedAny({VK_CODE_LEFT, VK_CODE_PAD_LEFT});
    right = KeyTappedAny({VK_CODE_RIGHT, VK_CODE_PAD_RIGHT});
    click = KeyTappedAny({VK_CODE_SPACE, VK_CODE_PAD_A}) || click;
  }
  // Start is the pad's Escape: it pauses the game, and on a dialog it goes back as Escape does.
  bool back = KeyTappedAny({VK_CODE_ESCAPE, VK_CODE_PAD_B, VK_CODE_PAD_START});

  if (tab) MoveInOrder(IsKeyDown(VK_CODE_SHIFT) ? -1 : 1);
  if (up) MoveToward(0, -1);
  if (down) MoveToward(0, 1);
  if (left) MoveToward(-1, 0);
  if (right) MoveToward(1, 0);
  if (back) {
    if (CButton* button = BackButton()) {
      Click(button);
      return true;
    }
  }
  if (click) {
    if (f.shown && f.focused != nullptr) {
      Click(f.focused);
      return true;
    }
    // NOTE: a player who reached a one-button dialog with the mouse has no ring yet; the press
    // goes to the only button there is, the one the ring would take first. With a choice of
    // buttons the first press only shows where the ring is.
    if (CButton* only = LoneDialogButton()) {
      Click(only);
      return true;
    }
    // A result page with a choice: Enter takes the way on, as the page's green button says.
    if (CButton* main = MainButton()) {
      Click(main);
      return true;
    }
    MoveInOrder(1);
  }
  return false;
}

void FocusDraw() {
  FocusState& f = g_focus;
  if (!f.shown || f.focused == nullptr || !Clickable(f.focused)) return;
  const ButtonServices& services = ButtonServicesGet();
  BitmapEntry* piece = services.findBitmap(kRingPiece);
  if (piece == nullptr) return;
  g_focus.ringDrawn = true;
  Box box = BoxOf(f.focused);
  const int slide = static_cast<int>(SlideOffsetGet());
  const int left = box.x - kRingGap - kRingPieceSize;
  const int top = box.y + slide - kRingGap - kRingPieceSize;
  const int right = box.x + box.width + kRingGap;   // left edge of the right column
  const int bottom = box.y + slide + box.height + kRingGap;
  // NOTE: the last piece of each side is laid at the corner exactly, over its neighbour, so
  // the ring closes whatever the button's size.
  for (int x = left;; x += kRingPieceSize) {
    if (x > right) x = right;
    services.drawImage(x, top, piece, 0xFFFFFFFFu);
    services.drawImage(x, bottom, piece, 0xFFFFFFFFu);
    if (x == right) break;
  }
  for (int y = top + kRingPieceSize;; y += kRingPieceSize) {
    if (y > bottom) y = bottom;
    services.drawImage(left, y, piece, 0xFFFFFFFFu);
    services.drawImage(right, y, piece, 0xFFFFFFFFu);
    if (y == bottom) break;
  }
}

void FocusForget(CButton* button) {
  if (g_focus.focused == button) g_focus.focused = nullptr;
}

void FocusLayerChanged() { g_focus.focused = nullptr; }
void FocusSetBoardKeys(bool boardTakesKeys) { g_focus.boardKeys = boardTakesKeys; }

void FocusUseKeys() {
  g_focus.shown = true;
  g_focus.focused = nullptr;  // the next update takes the top layer's first button
  g_focus.boardKeys = false;  // the dialog is over the board now
}
void FocusSetBackFinder(FocusBackFinder finder) { g_focus.backFinder = finder; }
void FocusSetMainFinder(FocusBackFinder finder) { g_focus.mainFinder = finder; }
void FocusSetRepaint(FocusRepaint repaint) { g_focus.repaint = repaint; }
CButton* FocusGet() { return g_focus.shown ? g_focus.focused : nullptr; }
bool FocusShown() { return g_focus.shown && g_focus.focused != nullptr; }

void FocusReset() {
  FocusRepaint repaint = g_focus.repaint;
  g_focus = FocusState();
  g_focus.repaint = repaint;
}
