// Placeholder until the button runtime exists: there are no buttons.
#include "gui/button.h"

CButton* ButtonFind(int id) { (void)id; return nullptr; }
void ButtonsUpdate(int, int, bool, uint32_t) {}
void ButtonsDraw() {}
void ButtonsRedrawAll() {}
void ButtonsPushLayer() {}
void ButtonsPopLayer() {}
static ButtonHandler g_buttonHandler = nullptr;
void ButtonHandlerSet(ButtonHandler handler) { g_buttonHandler = handler; }
ButtonHandler ButtonHandlerGet() { return g_buttonHandler; }
void SlideOffsetSet(float) {}
void ButtonsDestroyAll() {}
