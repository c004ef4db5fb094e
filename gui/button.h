// Buttons: the CButton object, the process-wide button list with its layers, the per-frame pointer
// handling and drawing, and the behaviour registry. The GUI module completes this header; the
// signatures below are fixed because screens and rules call them.
#pragma once

#include <cstdint>

class CButton;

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

typedef void (*ButtonHandler)(CButton* button, int event);

class CButton {
 public:
  CButton(const char* normalImage, const char* hoverImage, const char* pressedImage, int x, int y,
          const char* text, const char* fontName, int fontSize);
  ~CButton();

  int GetId() const;
  void SetId(int id);
  const char* GetText() const;
  void SetText(const char* text);
  void SetFont(const char* name, int size);
  void SetVisible(bool visible);
  bool IsVisible() const;
  void SetColour(uint32_t colour);
  void SetPosition(int x, int y);
  void GetPosition(int* x, int* y) const;
  const char* GetParam1() const;
  const char* GetParam2() const;
};

CButton* ButtonFind(int id);  // first button of layer depth 0 with this id, or none
void ButtonsUpdate(int pointerX, int pointerY, bool leftDown, uint32_t frameMs);
void ButtonsDraw();
void ButtonsRedrawAll();
void ButtonsPushLayer();
void ButtonsPopLayer();
void ButtonHandlerSet(ButtonHandler handler);
ButtonHandler ButtonHandlerGet();
void SlideOffsetSet(float pixels);
void ButtonsDestroyAll();
