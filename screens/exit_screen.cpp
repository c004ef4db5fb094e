// The exit confirmation. Depends on: app/services.h, gui/button.h.
#include "screens/exit_screen.h"

#include "app/services.h"
#include "gui/button.h"

namespace {
const char* const kExitLayout = "resources/exit.but";

void ExitButtons(CButton* button, int event) {
  if (event != BUTTON_CLICK || button == nullptr) return;
  if (button->GetId() == 1) ScreenPop();
  if (button->GetId() == 2) ScreenQuit();
}
}  // namespace

CExitScreen::CExitScreen() {
  ServicesLayoutLoad(kExitLayout);
  ButtonHandlerSet(ExitButtons);
}

CExitScreen::~CExitScreen() { ServicesLayoutUnload(kExitLayout); }
