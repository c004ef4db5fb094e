// The message screen. Depends on: app/game_entry.h (the game's name), app/services.h (layouts),
// gui/button.h, platform/window.h, platform/log.h.
#include "app/message_screen.h"

#include <cstdlib>  // exit
#include <string>

#include "app/game_entry.h"
#include "app/services.h"
#include "gui/button.h"
#include "i18n/language.h"
#include "platform/log.h"
#include "platform/window.h"

namespace {
void MessageButtons(CButton* button, int event) {
  if (event != BUTTON_CLICK || button == nullptr) return;
  int buttonId = button->GetId();
  if (buttonId == 0) return;
  MessageRequest* request = ScreenMessageRequest();
  ScreenPop();  // destroys the message screen; the request outlives it
  if (request->followUpScreenId != 0) ScreenPush(request->followUpScreenId);
  request->followUpScreenId = 0;
  MessageAction action = request->followUpAction;
  request->followUpAction = nullptr;
  if (action != nullptr) action(buttonId);
}
}  // namespace

CMessageScreen::CMessageScreen() : m_layoutName(ScreenMessageRequest()->layoutName) {
  if (!ServicesLayoutLoad(m_layoutName.c_str())) {
    SetDisplayMode(false);
    const std::string name = GameRegistered().name;
    MessageBoxShow(I18nTextUtf8((name + " Install Is Corrupted").c_str()),
                   I18nTextUtf8(("Please uninstall and reinstall " + name).c_str()));
    std::exit(-1);
  }
  ButtonHandlerSet(MessageButtons);
}

// NOTE: unloads the layout named in the request, which is what was loaded unless a caller
// renamed it while the screen was up; the copy taken at construction keeps the two in step.
CMessageScreen::~CMessageScreen() { ServicesLayoutUnload(m_layoutName.c_str()); }
