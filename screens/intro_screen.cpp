// The introduction pages. Depends on: app/services.h, gui/button.h.
#include "screens/intro_screen.h"

#include "app/engine.h"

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

// Buttons: 1 the next page (on the last page it closes the introduction), 2 the page before,
// 3 closes the introduction from any page (Escape presses it).
const int kNext = 1;
const int kBack = 2;
const int kClose = 3;

void ShowPage(int index) {
  ServicesLayoutUnload(kPages[g_intro.pageIndex]);
  g_intro.pageIndex = index;
  ServicesLayoutLoad(kPages[g_intro.pageIndex]);
  if (ServicesDirect3DActive()) SlideOffsetSet(kSlideStart);
}

void IntroButtons(CButton* button, int event) {
  if (event != BUTTON_CLICK || button == nullptr) return;
  const int id = button->GetId();
  if (id == kClose || (id == kNext && kPages[g_intro.pageIndex + 1] == nullptr)) {
    ScreenPop();
  } else if (id == kNext) {
    ShowPage(g_intro.pageIndex + 1);
  } else if (id == kBack && g_intro.pageIndex > 0) {
    ShowPage(g_intro.pageIndex - 1);
  }
}
}  // namespace

int IntroPageIndex() { return g_intro.pageIndex; }

CIntroScreen::CIntroScreen() {
  ServicesLayoutLoad(kPages[0]);
  g_intro.pageIndex = 0;
  ButtonHandlerSet(IntroButtons);
}

CIntroScreen::~CIntroScreen() { ServicesLayoutUnload(kPages[g_intro.pageIndex]); }
