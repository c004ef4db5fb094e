// The credits. Depends on: app/services.h, gui/button.h.
#include "screens/credits_screen.h"

#include "app/engine.h"

namespace {
const char* const kCreditsLayout = "resources/credits.but";

void CreditsButtons(CButton* button, int event) {
  if (event != BUTTON_CLICK || button == nullptr) return;
  // The pop destroys this screen and its layout, button included, so nothing after it may use the
  // pointer.
  if (button->GetId() == 1) ScreenPop();
}
}  // namespace

CCreditsScreen::CCreditsScreen() {
  ServicesLayoutLoad(kCreditsLayout);
  ButtonHandlerSet(CreditsButtons);
}

// Must name the same path the constructor loaded, or the layout's buttons would outlive the
// screen.
CCreditsScreen::~CCreditsScreen() { ServicesLayoutUnload(kCreditsLayout); }
