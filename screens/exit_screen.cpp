// The exit confirmation. Depends on: app/services.h, gui/button.h.
#include "screens/exit_screen.h"

#include "app/engine.h"

namespace {
const char* const kExitLayout = "resources/exit.but";

void ExitButtons(CButton* button, int event) {
  if (event != BUTTON_CLICK || button == nullptr) return;
  // NOTE: the id is read once: the pop destroys the layout, and the button with it.
  int buttonId = button->GetId();
  if (buttonId == 1) ScreenPop();
  if (buttonId == 2) ScreenQuit();
}
}  // namespace

CExitScreen::CExitScreen() {
  ServicesLayoutLoad(kExitLayout);
  ButtonHandlerSet(ExitButtons);
}

CExitScreen::~CExitScreen() { ServicesLayoutUnload(kExitLayout); }
