// Buttons: the CButton object, the process-wide button list with its layers, the per-frame pointer
// handling and drawing, and the behaviour registry (gui/behaviour.h).
//   CButton           one image button with up to three state images, a caption and a behaviour
//   ButtonFind        first top-layer button with an id
//   ButtonsUpdate     pointer handling once per frame: states, sounds, events for the handler
//   ButtonsDraw       draws every button whose redraw flag is set, list order (later on top)
//   ButtonsRedrawAll, ButtonsRedrawWithin, ButtonsPushLayer, ButtonsPopLayer, ButtonHandlerSet/Get, SlideOffsetSet,
//   ButtonsDestroyAll, ButtonsFirst/ButtonsLast (walk the list through each button's next/previous)
// Images, fonts, drawing and sounds are reached through gui/button_services.h.
#pragma once

#include <cstdint>
#include <string>

class CButton;
struct BitmapEntry;  // bitmap handle (graphics/bitmap.h)
struct FontRecord;   // font handle (graphics/font.h)
struct BehaviourInstance;

// Button events handed to the current screen's handler.
enum ButtonEvent {
  BUTTON_ENTER = 0,
  BUTTON_OVER = 1,
  BUTTON_PRESS = 2,
  BUTTON_HELD = 3,
  BUTTON_CLICK = 4,
  BUTTON_LEAVE = 5,
  BUTTON_OFF = 6,
};

// Button states; each is also the index of that state's image.
enum ButtonState {
  BUTTON_STATE_NORMAL = 0,
  BUTTON_STATE_HOVER = 1,
  BUTTON_STATE_PRESSED = 2,
};

typedef void (*ButtonHandler)(CButton* button, int event);

class CButton {
 public:
  // Looks the named images up in the bitmap registry and, for a non-empty text, gets the font.
  // The new button is linked at the start of the button list.
  CButton(const char* normalImage, const char* hoverImage, const char* pressedImage, int x, int y,
          const char* text, const char* fontName, int fontSize);
  // Runs the behaviour's destroy callback, unlinks the button, clears hover and capture.
  ~CButton();

  int GetId() const;
  void SetId(int id);
  const char* GetText() const;  // none when the button has no caption
  void SetText(const char* text);
  void SetFont(const char* name, int size);
  void SetVisible(bool visible);
  bool IsVisible() const;
  void SetColour(uint32_t colour);
  void SetPosition(int x, int y);
  void GetPosition(int* x, int* y) const;
  const char* GetParam1() const;
  const char* GetParam2() const;

  uint32_t GetColour() const { return textColour; }
  void SetImage(int state, BitmapEntry* image);
  BitmapEntry* GetImage(int state) const;
  void SetTooltip(const char* tooltip);
  const char* GetTooltip() const;  // none when absent
  void SetLayoutTag(const char* tag);  // stored as an upper-case copy
  const char* GetLayoutTag() const;    // none for buttons not made by LayoutLoad
  void SetWrap(bool wrap);
  void SetLeftAlign(bool leftAlign);
  void SetBoxWidth(int width);
  void SetParams(const char* param1, const char* param2);
  int GetState() const { return state; }
  int GetLayer() const { return layerDepth; }
  bool NeedsRedraw() const { return redraw; }
  // Width and height of the normal image, 32 x 32 without one.
  void GetSize(int* width, int* height) const;
  FontRecord* GetFont() const { return font; }
  int GetTextWidth() const { return textWidth; }
  BehaviourInstance* GetBehaviour() const { return behaviour; }

  // The runtime's own fields (gui/ reads and writes them; other modules use the methods).
  BitmapEntry* images[3] = {nullptr, nullptr, nullptr};
  int homeX = 0, homeY = 0;
  int currentX = 0, currentY = 0;
  int state = BUTTON_STATE_NORMAL;
  CButton* previous = nullptr;
  CButton* next = nullptr;
  int id = 0;
  std::string layoutTag;
  bool hasLayoutTag = false;
  bool redraw = true;
  bool pressedInside = false;
  int layerDepth = 0;
  bool visible = true;
  BehaviourInstance* behaviour = nullptr;
  std::string param1, param2;
  bool hasParams = false;
  uint32_t textColour = 0x00FFFFFF;
  bool wrapFlag = false;
  bool leftAlignFlag = false;
  int boxWidth = 0;
  std::string text;
  bool hasText = false;
  // The layout's own caption before translation, and the text it was shown as: a caption the
  // screen has not written over since follows a change of language (LayoutRetranslate).
  std::string sourceText;
  std::string loadedText;
  bool hasSourceText = false;
  std::string tooltip;
  bool hasTooltip = false;
  FontRecord* font = nullptr;
  int fontSize = 0;
  int textWidth = 0;
  // Where the last draw went, for a repaint when the button's look changes under a renderer
  // that keeps its picture between frames: the place drawn at, the image's size (width 0: no
  // image drawn) and the rectangle the caption and its shadow may have reached (left >= right:
  // no caption drawn).
  int drawnX = 0, drawnY = 0, drawnWidth = 0, drawnHeight = 0;
  int drawnState = BUTTON_STATE_NORMAL;
  int captionLeft = 0, captionTop = 0, captionRight = 0, captionBottom = 0;
  // A setter changed what the button shows (caption, font, colour, images, visibility, place,
  // wrapping): the next draw puts the background back under what the last one drew.
  bool restyled = false;

 private:
  void MeasureText();
  void LookChanged();
  CButton(const CButton&) = delete;
  CButton& operator=(const CButton&) = delete;
};

CButton* ButtonFind(int id);  // first button of layer depth 0 with this id, or none
void ButtonsUpdate(int pointerX, int pointerY, bool leftDown, uint32_t frameMs);
// Nothing of the buttons moves by itself: no slide under way, no button holding the pointer and
// no tooltip waiting for its delay.
bool ButtonsAtRest();
void ButtonsDraw();
void ButtonsRedrawAll();
// Marks the buttons whose last draw reached into the rectangle (right and bottom outside it), for
// a screen that painted over it: the others keep what they drew (a caption drawn again over
// itself on a picture kept between frames would thicken).
void ButtonsRedrawWithin(int left, int top, int right, int bottom);
void ButtonsPushLayer();
void ButtonsPopLayer();
void ButtonHandlerSet(ButtonHandler handler);
ButtonHandler ButtonHandlerGet();
void SlideOffsetSet(float pixels);
void ButtonsDestroyAll();

float SlideOffsetGet();
CButton* ButtonsFirst();            // start of the button list (drawn first)
CButton* ButtonsLast();             // end of the button list (hit first)
void ButtonMoveToEnd(CButton* button);
CButton* ButtonHoverGet();          // the button that last received the enter event
CButton* ButtonCaptureGet();        // the button holding the pointer while the left button is down
int ButtonsCount();
