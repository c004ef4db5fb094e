// The thread's message queue: window messages from SDL events, messages injected by the harness,
// and the quit message. The main loop peeks, takes and dispatches them one at a time.
#pragma once

#include <cstdint>

enum MessageType {
  MSG_NONE = 0,
  MSG_MOUSE_MOVE,      // x, y in picture pixels
  MSG_LBUTTON_DOWN,
  MSG_LBUTTON_DBLCLK,  // the second press of a double click
  MSG_LBUTTON_UP,
  MSG_CAPTURE_CHANGED,
  MSG_KEY_DOWN,        // value: Windows virtual-key code
  MSG_KEY_UP,
  MSG_ACTIVATE_APP,    // value: 1 activated, 0 deactivated
  MSG_SIZE,            // value: size type (0 restored, 1 minimised, 2 maximised, 4 hidden)
  MSG_MOVE,
  MSG_SYSCOMMAND,      // value: the command (platform/window.h)
  MSG_EXIT_SIZE_MOVE,  // a modal move or size loop has ended
  MSG_CLOSE,
  MSG_DESTROY,
  MSG_QUIT,            // value: exit code
  MSG_PAD_DOWN,        // value: gamepad button (PadButton, platform/input.h)
  MSG_PAD_UP,
};

enum SizeType { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2, SIZE_MAXHIDE = 4 };

struct PlatformMessage {
  MessageType type;
  int32_t x;
  int32_t y;
  uint32_t value;
};

// Source of messages that the queue consults when it is empty (the harness's input script).
// It posts what it has with MessagePost. mayBlock is true when the loop would otherwise wait for
// the next message (application inactive or minimised). Returns false when it posted nothing.
typedef bool (*MessageSource)(bool mayBlock);

void MessagePost(const PlatformMessage& message); // appended to the queue
void MessagePostQuit(int exitCode);
bool MessagePeek();                              // a message is waiting (polls SDL events)
bool MessageTake(PlatformMessage* message);      // removes the oldest one; false when none
void MessageWait();                              // blocks until a message is waiting
// Waits up to timeoutMs for a message of the window (never for the message source); true when
// one is waiting.
bool MessageWaitFor(uint32_t timeoutMs);
void MessageSetSource(MessageSource source);
void MessageClear();                             // empties the queue (tests)
