// The screen stack and the screen factory: up to three screens, bottom first, each made from a
// screen id of the registered game's table; the message screen shows a layout named at run time.
#pragma once

#include <cstdint>

// The engine's own screen id: the message screen (ScreenShowMessage). Every other id is the
// registered game's (app/game_entry.h).
constexpr int SCREEN_MESSAGE = 11;

// Base of every screen. Screens keep no game state of their own.
class CScreen {
 public:
  virtual void Update(uint32_t frameMs) { (void)frameMs; }
  virtual void Draw(uint32_t frameMs) { (void)frameMs; }
  // Nothing of the screen changes by itself (no animation, no clock) until input comes: the
  // frame loop may then wait for input instead of running frames that would find nothing to do.
  virtual bool Still() const { return false; }
  virtual ~CScreen() {}
};

// Follow-up action of the message screen: receives the clicked button id.
typedef void (*MessageAction)(int buttonId);

struct MessageRequest {
  char layoutName[128];
  int followUpScreenId;
  MessageAction followUpAction;
};

CScreen* ScreenCreate(int id);          // the factory; none for an id outside the table
void ScreenReplace(int id);             // the stack becomes exactly this one screen
void ScreenPush(int id);                // ignored on a full stack
void ScreenPop();                       // ignored with one level or none
void ScreenUpdateAll(uint32_t frameMs); // bottom to top, count read again before every call
void ScreenDrawAll(uint32_t frameMs);   // bottom to top, then GfxFinishScreens
void ScreenDestroyAll();
bool ScreenAllStill();                  // every screen of the stack is still
int ScreenCurrentId();
int ScreenCount();
int ScreenIdAt(int level);              // 0 when the level is empty
bool ScreenIsTop(const CScreen* screen); // the screen is the top level (its buttons take clicks)
// For a screen that installs its handler after its construction (the level start card): the
// handler current now becomes the one its level gets back when a screen above it is popped.
void ScreenRecordTopHandler();
void ScreenQuit();                      // posts the quit message (code 0)
void ScreenShowMessage(const char* layoutName, int followUpScreenId, MessageAction action);
MessageRequest* ScreenMessageRequest();

// Tests: makes screens with this function in place of the table (none restores the table).
typedef CScreen* (*ScreenFactory)(int id);
void ScreenSetFactory(ScreenFactory factory);
