// The screen stack: up to three screens, bottom first, with the button handler that belongs to
// each level; and the message request read by the message screen.
// Depends on: gui/button.h (layers, handlers, slide), app/services.h, platform/message.h.
#include "app/screen.h"

#include <cstring>  // strncpy

#include "app/services.h"
#include "gui/button.h"
#include "platform/message.h"

namespace {
const int kStackLimit = 3;
// NOTE: layouts slide down from this offset when a screen is pushed under the Direct3D renderer.
const float kSlideStart = -432.0f;

struct ScreenStack {
  CScreen* screens[kStackLimit];
  int ids[kStackLimit];
  ButtonHandler handlers[kStackLimit];
  int count;
  int currentId;
  ScreenFactory factory;
};
ScreenStack g_stack = {};

CScreen* MakeScreen(int id) {
  return g_stack.factory != nullptr ? g_stack.factory(id) : ScreenCreate(id);
}
MessageRequest g_message = {};
}  // namespace

void ScreenReplace(int id) {
  ScreenDestroyAll();
  CScreen* screen = MakeScreen(id);
  if (screen == nullptr) return;  // an id outside the table leaves the stack empty
  g_stack.screens[0] = screen;
  g_stack.ids[0] = id;
  g_stack.handlers[0] = ButtonHandlerGet();
  g_stack.currentId = id;
  g_stack.count = 1;
}

void ScreenPush(int id) {
  if (g_stack.count >= kStackLimit) return;
  ButtonsPushLayer();
  int level = g_stack.count;
  CScreen* screen = MakeScreen(id);
  if (screen == nullptr) {
    ButtonsPopLayer();  // nothing was made: the screens below keep their buttons
    return;
  }
  g_stack.screens[level] = screen;
  g_stack.ids[level] = id;
  g_stack.handlers[level] = ButtonHandlerGet();
  if (ServicesDirect3DActive()) SlideOffsetSet(kSlideStart);
  g_stack.count = level + 1;
  g_stack.currentId = id;
}

void ScreenPop() {
  if (g_stack.count <= 1) return;
  g_stack.count -= 1;
  CScreen* top = g_stack.screens[g_stack.count];
  g_stack.screens[g_stack.count] = nullptr;
  g_stack.ids[g_stack.count] = 0;
  delete top;
  int level = g_stack.count - 1;
  g_stack.currentId = g_stack.ids[level];
  ButtonHandlerSet(g_stack.handlers[level]);
  ButtonsPopLayer();
  ButtonsRedrawAll();
}

void ScreenUpdateAll(uint32_t frameMs) {
  // NOTE: the count is read again before every call: an update may push, pop or replace.
  for (int level = 0; level < g_stack.count; ++level) {
    if (g_stack.screens[level] != nullptr) g_stack.screens[level]->Update(frameMs);
  }
}

bool ScreenAllStill() {
  for (int level = 0; level < g_stack.count; ++level) {
    if (g_stack.screens[level] != nullptr && !g_stack.screens[level]->Still()) return false;
  }
  return true;
}

void ScreenDrawAll(uint32_t frameMs) {
  for (int level = 0; level < g_stack.count; ++level) {
    if (g_stack.screens[level] != nullptr) g_stack.screens[level]->Draw(frameMs);
  }
  ServicesFinishScreens();
}

void ScreenDestroyAll() {
  int count = g_stack.count;
  g_stack.count = 0;
  for (int level = 0; level < count; ++level) {
    CScreen* screen = g_stack.screens[level];
    g_stack.screens[level] = nullptr;
    g_stack.ids[level] = 0;
    delete screen;
  }
}

int ScreenCurrentId() { return g_stack.currentId; }
int ScreenCount() { return g_stack.count; }

int ScreenIdAt(int level) {
  if (level < 0 || level >= g_stack.count) return 0;
  return g_stack.ids[level];
}

bool ScreenIsTop(const CScreen* screen) {
  return screen != nullptr && g_stack.count > 0 && g_stack.screens[g_stack.count - 1] == screen;
}

void ScreenRecordTopHandler() {
  if (g_stack.count > 0) g_stack.handlers[g_stack.count - 1] = ButtonHandlerGet();
}

void ScreenQuit() { MessagePostQuit(0); }

void ScreenShowMessage(const char* layoutName, int followUpScreenId, MessageAction action) {
  std::strncpy(g_message.layoutName, layoutName ? layoutName : "", sizeof g_message.layoutName - 1);
  g_message.layoutName[sizeof g_message.layoutName - 1] = '\0';
  g_message.followUpScreenId = followUpScreenId;
  g_message.followUpAction = action;
  ScreenPush(SCREEN_MESSAGE);
}

MessageRequest* ScreenMessageRequest() { return &g_message; }

void ScreenSetFactory(ScreenFactory factory) { g_stack.factory = factory; }
