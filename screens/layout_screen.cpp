// A screen made of one layout and nothing else. Depends on: app/services.h, gui/button.h.
#include "screens/layout_screen.h"

#include "app/services.h"
#include "gui/button.h"

namespace {
void IgnoreButtons(CButton* button, int event) {
  (void)button;
  (void)event;
}
}  // namespace

CLayoutScreen::CLayoutScreen(const char* layoutPath) : m_layoutPath(layoutPath) {
  ServicesLayoutLoad(m_layoutPath.c_str());
  ButtonHandlerSet(IgnoreButtons);
}

CLayoutScreen::~CLayoutScreen() { ServicesLayoutUnload(m_layoutPath.c_str()); }
