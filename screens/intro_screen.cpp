// The introduction pages. Depends on: app/services.h, gui/button.h.
#include "screens/intro_screen.h"

#include "app/services.h"
#include "gui/button.h"

namespace {
// NOTE: layouts slide down from this offset onto the screen under the Direct3D renderer.
const float kSlideStart = -432.0f;

// The page table, ended by a marker.
const char* const kPages[] = {"resources/intro.but", "resources/intro1.but",
                              "resources/intro2.but", "resources/intro3.but", nullptr};

struct IntroState {
  int pageIndex = 0;
};
IntroState g_intro;

void IntroButtons(CButton* button, int event) {
  if (event != BUTTON_CLICK || button == nullptr || button->GetId() != 1) return;
  if (kPages[g_intro.pageIndex + 1] == nullptr) {
    ScreenPop();  // the last page closes the introduction
    return;
  }
  ServicesLayoutUnload(kPages[g_intro.pageIndex]);
  g_intro.pageIndex += 1;
  ServicesLayoutLoad(kPages[g_intro.pageIndex]);
  if (ServicesDirect3DActive()) SlideOffsetSet(kSlideStart);
}
}  // namespace

int IntroPageIndex() { return g_intro.pageIndex; }

CIntroScreen::CIntroScreen() {
  ServicesLayoutLoad(kPages[0]);
  g_intro.pageIndex = 0;
  ButtonHandlerSet(IntroButtons);
}

CIntroScreen::~CIntroScreen() { ServicesLayoutUnload(kPages[g_intro.pageIndex]); }
