// The button runtime: CButton, the one button list (start drawn first, end hit first), layers,
// the pointer handling of every frame with its events and sounds, and drawing.
// Depends on: gui/button_services.h (images, fonts, drawing, sounds), gui/behaviour.h,
// platform/dump.h (the "buttons" field of the state snapshot).
#include "gui/button.h"

#include <cctype>  // toupper
#include <cmath>   // floor
#include <string>

#include "gui/behaviour.h"
#include "gui/button_services.h"
#include "gui/focus.h"
#include "gui/tooltip.h"
#include "platform/dump.h"

namespace {
struct ButtonListState {
  CButton* first = nullptr;
  CButton* last = nullptr;
  int count = 0;
  ButtonHandler handler = nullptr;
  CButton* hover = nullptr;
  CButton* capture = nullptr;
  float slideOffset = 0.0f;
  uint32_t shadowColour = 0x88000000;
  // Bumped whenever a button is destroyed, so a walk can tell that its list changed under it.
  unsigned destroyCount = 0;
  // The left button as the last update saw it, and whether the press now held began away from
  // every button: such a press (a drag that began on the board) presses no button until it is let
  // go, so letting it go over one clicks nothing.
  bool wasDown = false;
  bool pressElsewhere = false;
};
ButtonListState g_buttons;

void Unlink(CButton* button) {
  if (button->previous) button->previous->next = button->next;
  else if (g_buttons.first == button) g_buttons.first = button->next;
  if (button->next) button->next->previous = button->previous;
  else if (g_buttons.last == button) g_buttons.last = button->previous;
  button->previous = button->next = nullptr;
}

void LinkAtStart(CButton* button) {
  button->previous = nullptr;
  button->next = g_buttons.first;
  if (g_buttons.first) g_buttons.first->previous = button;
  g_buttons.first = button;
  if (!g_buttons.last) g_buttons.last = button;
}

void Deliver(CButton* button, int event) {
  if (g_buttons.handler) g_buttons.handler(button, event);
}

void Play(const char* name) { ButtonServicesGet().playSound(name); }

// A state change needs the top layer and an image for the new state.
void SetState(CButton* button, int state) {
  if (button->layerDepth != 0 || button->state == state || !button->images[state]) return;
  button->state = state;
  button->redraw = true;
}

// NOTE: the left and top edges are strict: the first column and row of a button are outside it.
bool HitTest(const CButton* button, int px, int py) {
  if (!button->visible || button->layerDepth != 0) return false;
  if (g_buttons.slideOffset != 0.0f) return false;
  int width, height;
  button->GetSize(&width, &height);
  return px > button->currentX && px < button->currentX + width && py > button->currentY &&
         py < button->currentY + height;
}

// Records the rectangle a caption drawn at this anchor (and its shadow) may reach, generously:
// glyphs may stand out of their cells, and a wrapped caption has at most one line per word.
void CaptionReach(CButton* button, int anchorX, int anchorY, int box) {
  // NOTE: 64-bit sums, clamped at the end: a damaged layout may give any size or place.
  const long long size = button->fontSize > 0 ? button->fontSize : 0;
  const long long margin = size / 2 + 2;
  long long left = anchorX, right = static_cast<long long>(anchorX) + button->textWidth;
  long long top = anchorY, bottom = anchorY + size;
  if (box > 0) {
    long long lines = 1;
    for (char c : button->text) lines += (c == ' ' || c == '\n') ? 1 : 0;
    if (lines > 50) lines = 50;
    const long long block = lines * size;
    left = anchorX - box / 2;
    right = anchorX + box / 2;
    top = anchorY - (block - size) / 2;
    bottom = top + block;
  }
  const auto clamp = [](long long value) {
    const long long reach = 1 << 24;
    return static_cast<int>(value < -reach ? -reach : value > reach ? reach : value);
  };
  button->captionLeft = clamp(left - margin);
  button->captionTop = clamp(top - margin);
  button->captionRight = clamp(right + 1 + margin);  // the shadow is one pixel right and down
  button->captionBottom = clamp(bottom + 1 + margin);
}

// Puts the background back under what the button's last draw reached, and forgets it; false
// when nothing of it is on the picture.
bool RestoreDrawn(CButton* button) {
  const bool imageShown = button->drawnWidth > 0;
  const bool captionShown = button->captionLeft < button->captionRight;
  if (!imageShown && !captionShown) return false;
  const ButtonServices& services = ButtonServicesGet();
  if (services.restoreBackground) {
    if (imageShown) {
      services.restoreBackground(button->drawnX, button->drawnY, button->drawnWidth,
                                 button->drawnHeight);
    }
    if (captionShown) {
      services.restoreBackground(button->captionLeft, button->captionTop,
                                 button->captionRight - button->captionLeft,
                                 button->captionBottom - button->captionTop);
    }
  }
  button->drawnWidth = 0;
  button->captionLeft = button->captionRight = 0;
  return true;
}

void DrawButton(CButton* button) {
  const ButtonServices& services = ButtonServicesGet();
  int x = button->currentX;
  int y = button->currentY;
  if (button->layerDepth == 0) {
    y = static_cast<int>(static_cast<float>(y) + g_buttons.slideOffset);
  }
  if (BehaviourInstance* instance = button->behaviour) {
    if (instance->behaviour->draw) {
      instance->behaviour->draw(button, button->currentX, button->currentY);
    }
  }
  BitmapEntry* image = button->images[button->state];
  int anchorX = x;
  int anchorY = y;
  button->drawnX = x;
  button->drawnY = y;
  button->drawnWidth = 0;
  button->drawnState = button->state;
  button->captionLeft = button->captionRight = 0;
  if (image) {
    services.drawImage(x, y, image, 0xFFFFFFFF);
    button->drawnWidth = services.imageWidth(image);
    button->drawnHeight = services.imageHeight(image);
    BitmapEntry* normal = button->images[BUTTON_STATE_NORMAL];
    int width = normal ? services.imageWidth(normal) : 0;
    int height = normal ? services.imageHeight(normal) : 0;
    anchorX = button->wrapFlag ? x + width / 2 : x + (width - button->textWidth) / 2;
    anchorY = y + height / 2;
  }
  if (!button->hasText || !button->font) return;
  int box = 0;
  if (button->wrapFlag) {
    box = button->boxWidth;
    if (box == 0) {
      int imageWidth = image ? services.imageWidth(image) : 0;
      box = imageWidth > 0 ? imageWidth : 100;
    }
  }
  anchorY -= static_cast<int>(std::floor(button->fontSize / 2.0));
  const char* text = button->text.c_str();
  CaptionReach(button, anchorX, anchorY, box);
  GfxTextStyle style;
  style.boxWidth = box;
  style.leftAlign = button->leftAlignFlag;
  style.colour = g_buttons.shadowColour;
  services.drawText(button->font, text, anchorX + 1, anchorY + 1, style);
  style.colour = button->textColour;
  services.drawText(button->font, text, anchorX, anchorY, style);
}

std::string DumpButtons() {
  std::string out = "[";
  for (CButton* button = g_buttons.first; button; button = button->next) {
    int width, height;
    button->GetSize(&width, &height);
    if (button != g_buttons.first) out += ",\n   ";
    out += "{\"id\": " + std::to_string(button->id);
    out += ", \"layout\": " + (button->hasLayoutTag ? DumpQuote(button->layoutTag) : "null");
    out += ", \"layer\": " + std::to_string(button->layerDepth);
    out += std::string(", \"visible\": ") + (button->visible ? "true" : "false");
    out += ", \"x\": " + std::to_string(button->currentX);
    out += ", \"y\": " + std::to_string(button->currentY);
    out += ", \"w\": " + std::to_string(width);
    out += ", \"h\": " + std::to_string(height);
    out += ", \"state\": " + std::to_string(button->state);
    out += ", \"text\": " + (button->hasText ? DumpQuote(button->text) : "null") + "}";
  }
  return out + "]";
}

struct DumpRegistration {
  DumpRegistration() { DumpRegisterSection("buttons", DumpButtons); }
};
DumpRegistration g_dumpRegistration;
}  // namespace

CButton::CButton(const char* normalImage, const char* hoverImage, const char* pressedImage, int x,
                 int y, const char* text, const char* fontName, int fontSize) {
  if (text && *text) {
    SetText(text);
    // NOTE: an empty font name names no font, as an empty image name names no bitmap.
    if (fontName && *fontName) SetFont(fontName, fontSize);
  }
  homeX = currentX = x;
  homeY = currentY = y;
  const char* names[3] = {normalImage, hoverImage, pressedImage};
  for (int i = 0; i < 3; ++i) {
    if (names[i] && *names[i]) images[i] = ButtonServicesGet().findBitmap(names[i]);
  }
  LinkAtStart(this);
  ++g_buttons.count;
}

CButton::~CButton() {
  BehaviourDetach(this);
  // NOTE: a picture kept between frames would go on showing a button that is gone (the buttons
  // of a popped screen): its place gets the background back, and the buttons that shared it are
  // drawn again.
  const bool repainted = RestoreDrawn(this);
  Unlink(this);
  if (repainted) ButtonsRedrawAll();
  --g_buttons.count;
  ++g_buttons.destroyCount;
  if (g_buttons.hover == this) g_buttons.hover = nullptr;
  if (g_buttons.capture == this) g_buttons.capture = nullptr;
  FocusForget(this);
  TooltipForget(this);
}

int CButton::GetId() const { return id; }
void CButton::SetId(int newId) { id = newId; }
const char* CButton::GetText() const { return hasText ? text.c_str() : nullptr; }

void CButton::LookChanged() {
  redraw = true;
  restyled = true;
}

void CButton::SetText(const char* newText) {
  const bool had = hasText;
  hasText = newText != nullptr;
  if (had == hasText && text == (newText ? newText : "")) return;
  text = newText ? newText : "";
  MeasureText();
  LookChanged();
}

void CButton::SetFont(const char* name, int size) {
  FontRecord* before = font;
  const int sizeBefore = fontSize;
  font = name ? ButtonServicesGet().getFont(name, size) : nullptr;
  fontSize = size;
  MeasureText();
  if (font != before || fontSize != sizeBefore) LookChanged();
}

void CButton::MeasureText() {
  if (hasText && font) textWidth = ButtonServicesGet().textWidth(font, text.c_str());
}

void CButton::SetVisible(bool show) {
  if (visible == show) return;
  visible = show;
  LookChanged();
}

bool CButton::IsVisible() const { return visible; }

void CButton::SetColour(uint32_t colour) {
  if (textColour == colour) return;
  textColour = colour;
  LookChanged();
}

void CButton::SetWrap(bool wrap) {
  if (wrapFlag == wrap) return;
  wrapFlag = wrap;
  LookChanged();
}

void CButton::SetLeftAlign(bool leftAlign) {
  if (leftAlignFlag == leftAlign) return;
  leftAlignFlag = leftAlign;
  LookChanged();
}

void CButton::SetBoxWidth(int width) {
  if (boxWidth == width) return;
  boxWidth = width;
  LookChanged();
}

// The offset between home and current position (the slide) survives a move.
void CButton::SetPosition(int x, int y) {
  if (x != homeX || y != homeY) LookChanged();
  currentX += x - homeX;
  currentY += y - homeY;
  homeX = x;
  homeY = y;
}

void CButton::GetPosition(int* x, int* y) const {
  if (x) *x = currentX;
  if (y) *y = currentY;
}

const char* CButton::GetParam1() const { return hasParams ? param1.c_str() : nullptr; }
const char* CButton::GetParam2() const { return hasParams ? param2.c_str() : nullptr; }

void CButton::SetParams(const char* first, const char* second) {
  hasParams = true;
  param1 = first ? first : "";
  param2 = second ? second : "";
}

void CButton::SetImage(int imageState, BitmapEntry* image) {
  if (imageState < 0 || imageState >= 3 || images[imageState] == image) return;
  images[imageState] = image;
  LookChanged();
}

BitmapEntry* CButton::GetImage(int imageState) const {
  return imageState >= 0 && imageState < 3 ? images[imageState] : nullptr;
}

void CButton::SetTooltip(const char* newTooltip) {
  hasTooltip = newTooltip != nullptr;
  tooltip = newTooltip ? newTooltip : "";
}

const char* CButton::GetTooltip() const { return hasTooltip ? tooltip.c_str() : nullptr; }

void CButton::SetLayoutTag(const char* tag) {
  hasLayoutTag = tag != nullptr;
  layoutTag = tag ? tag : "";
  for (char& c : layoutTag) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

const char* CButton::GetLayoutTag() const { return hasLayoutTag ? layoutTag.c_str() : nullptr; }

void CButton::GetSize(int* width, int* height) const {
  const ButtonServices& services = ButtonServicesGet();
  BitmapEntry* normal = images[BUTTON_STATE_NORMAL];
  if (width) *width = normal ? services.imageWidth(normal) : 32;
  if (height) *height = normal ? services.imageHeight(normal) : 32;
}

CButton* ButtonFind(int id) {
  for (CButton* button = g_buttons.first; button; button = button->next) {
    if (button->layerDepth == 0 && button->id == id) return button;
  }
  return nullptr;
}

namespace {
void UpdatePointer(int px, int py, bool down, uint32_t frameMs) {
  // 1. Slide towards rest by 4 pixels per millisecond.
  float step = 4.0f * static_cast<float>(frameMs);
  float& offset = g_buttons.slideOffset;
  if (offset > step) offset -= step;
  else if (offset >= -step) offset = 0.0f;
  else offset += step;

  // 2. Behaviour updates, whatever the layer and visibility.
  for (CButton* button = g_buttons.first; button;) {
    CButton* following = button->next;
    if (button->behaviour && button->behaviour->behaviour->update) {
      button->behaviour->behaviour->update(button, button->currentX, button->currentY);
    }
    button = following;
  }

  const bool pressBegins = down && !g_buttons.wasDown;
  g_buttons.wasDown = down;
  if (!down) g_buttons.pressElsewhere = false;

  // The keyboard and the pad: a click ends the update as a mouse click does.
  if (FocusUpdate(px, py)) return;

  // 3. Pointer, from the end of the list: the button drawn on top is asked first.
  bool hit = false;
  const unsigned destroyedBefore = g_buttons.destroyCount;
  for (CButton* button = g_buttons.last; button;) {
    CButton* preceding = button->previous;
    if ((g_buttons.capture && g_buttons.capture != button) || !HitTest(button, px, py)) {
      if (g_buttons.hover == button) {
        g_buttons.hover = nullptr;
        Deliver(button, BUTTON_LEAVE);
        // NOTE: handlers act on clicks only; one that destroys buttons on another event ends the
        // walk here instead of following a pointer into a freed button.
        if (g_buttons.destroyCount != destroyedBefore) return;
      }
      if (button->pressedInside && button->images[BUTTON_STATE_PRESSED]) Play("normal");
      button->pressedInside = false;
      SetState(button, BUTTON_STATE_NORMAL);
      button = preceding;
      continue;
    }
    bool known = button == g_buttons.hover || button == g_buttons.capture;
    Deliver(button, known ? BUTTON_OVER : BUTTON_ENTER);
    if (g_buttons.destroyCount != destroyedBefore) return;
    hit = true;
    if (!button->images[BUTTON_STATE_NORMAL]) {
      button = preceding;
      continue;
    }
    bool hasPressed = button->images[BUTTON_STATE_PRESSED] != nullptr;
    if (down && g_buttons.pressElsewhere) {
      button = preceding;
      continue;
    }
    if (down) {
      SetState(button, BUTTON_STATE_PRESSED);
      if (hasPressed && !button->pressedInside) Play("select");
      button->pressedInside = true;
      bool held = button == g_buttons.capture;
      g_buttons.capture = button;
      Deliver(button, held ? BUTTON_HELD : BUTTON_PRESS);
      if (g_buttons.destroyCount != destroyedBefore) return;
      button = preceding;
      continue;
    }
    SetState(button, BUTTON_STATE_HOVER);
    if (button->pressedInside) {
      button->pressedInside = false;
      if (hasPressed) Play("selected");
      g_buttons.capture = nullptr;
      // NOTE: the handler may change screens and the button list: nothing after the click runs.
      Deliver(button, BUTTON_CLICK);
      return;
    }
    if (button != g_buttons.hover) {
      g_buttons.hover = button;
      if (hasPressed) Play("over");
    }
    button = preceding;
  }

  // 4. The capture ends with the mouse button up; a press that no button took belongs elsewhere.
  if (!down) g_buttons.capture = nullptr;
  if (pressBegins && !g_buttons.capture) g_buttons.pressElsewhere = true;
  // 5. Nothing under the pointer.
  if (!hit && g_buttons.hover) {
    Deliver(nullptr, BUTTON_OFF);
    g_buttons.hover = nullptr;
  }
}
}  // namespace

bool ButtonsAtRest() {
  return g_buttons.slideOffset == 0.0f && g_buttons.capture == nullptr && !TooltipWaiting();
}

void ButtonsUpdate(int px, int py, bool down, uint32_t frameMs) {
  UpdatePointer(px, py, down, frameMs);
  TooltipUpdate(px, py, down, frameMs);
}

void ButtonsDraw() {
  // NOTE: a picture kept between frames still holds what a button's old image covered beyond its
  // new one (the ring of a hover image after the pointer has left, a button just hidden or
  // moved, as the timer bar is): the background goes back under it and every button is drawn
  // again over that, in list order, so the panels and captions there come back too.
  bool repainted = false;
  for (CButton* button = g_buttons.first; button; button = button->next) {
    const bool imageShown = button->drawnWidth > 0;
    const bool captionShown = button->captionLeft < button->captionRight;
    if (!imageShown && !captionShown) continue;
    int y = button->currentY;
    if (button->layerDepth == 0) {
      y = static_cast<int>(static_cast<float>(y) + g_buttons.slideOffset);
    }
    const bool moved = button->currentX != button->drawnX || y != button->drawnY;
    const bool restyled =
        button->redraw && (button->state != button->drawnState || moved || button->restyled);
    if (button->visible && !restyled) continue;
    repainted |= RestoreDrawn(button);
  }
  if (repainted) ButtonsRedrawAll();
  for (CButton* button = g_buttons.first; button; button = button->next) {
    if (!button->redraw) continue;
    button->redraw = false;
    button->restyled = false;
    if (button->visible) DrawButton(button);
  }
  FocusDraw();
  TooltipDraw();
}

void ButtonsRedrawAll() {
  for (CButton* button = g_buttons.first; button; button = button->next) button->redraw = true;
}

void ButtonsRedrawWithin(int left, int top, int right, int bottom) {
  auto meets = [&](int l, int t, int r, int b) {
    return l < r && t < b && l < right && r > left && t < bottom && b > top;
  };
  for (CButton* button = g_buttons.first; button; button = button->next) {
    if (meets(button->drawnX, button->drawnY, button->drawnX + button->drawnWidth,
              button->drawnY + button->drawnHeight) ||
        meets(button->captionLeft, button->captionTop, button->captionRight,
              button->captionBottom)) {
      button->redraw = true;
    }
  }
}

void ButtonsPushLayer() {
  for (CButton* button = g_buttons.first; button; button = button->next) ++button->layerDepth;
  FocusLayerChanged();
  TooltipLayerChanged();
}

void ButtonsPopLayer() {
  for (CButton* button = g_buttons.first; button; button = button->next) --button->layerDepth;
  FocusLayerChanged();
  TooltipLayerChanged();
}

void ButtonHandlerSet(ButtonHandler handler) { g_buttons.handler = handler; }
ButtonHandler ButtonHandlerGet() { return g_buttons.handler; }
void SlideOffsetSet(float pixels) { g_buttons.slideOffset = pixels; }
float SlideOffsetGet() { return g_buttons.slideOffset; }

void ButtonsDestroyAll() {
  while (g_buttons.first) delete g_buttons.first;
  g_buttons.wasDown = false;
  g_buttons.pressElsewhere = false;
}

CButton* ButtonsFirst() { return g_buttons.first; }
CButton* ButtonsLast() { return g_buttons.last; }
CButton* ButtonHoverGet() { return g_buttons.hover; }
CButton* ButtonCaptureGet() { return g_buttons.capture; }
int ButtonsCount() { return g_buttons.count; }

void ButtonMoveToEnd(CButton* button) {
  if (!button || button == g_buttons.last) return;
  Unlink(button);
  button->previous = g_buttons.last;
  if (g_buttons.last) g_buttons.last->next = button;
  g_buttons.last = button;
  if (!g_buttons.first) g_buttons.first = button;
}
