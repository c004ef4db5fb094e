// The message queue. Depends on: platform/window.h (SDL events of the window),
// platform/signals.h (a termination signal becomes the quit message).
#include "platform/message.h"

#include <algorithm>  // min
#include <deque>

#include "platform/clock.h"
#include "platform/signals.h"
#include "platform/window.h"


namespace {
struct MessageQueue {
  std::deque<PlatformMessage> messages;
  MessageSource source = nullptr;
};
MessageQueue g_queue;
}  // namespace

void MessagePost(const PlatformMessage& message) { g_queue.messages.push_back(message); }

void MessagePostQuit(int exitCode) {
  PlatformMessage quit = {MSG_QUIT, 0, 0, static_cast<uint32_t>(exitCode)};
  MessagePost(quit);
}

bool MessagePeek() {
  if (SignalsTakeQuitRequest()) MessagePostQuit(0);
  if (!g_queue.messages.empty()) return true;
  WindowPumpEvents(false);
  if (g_queue.messages.empty() && g_queue.source != nullptr) g_queue.source(false);
  return !g_queue.messages.empty();
}

bool MessageTake(PlatformMessage* message) {
  if (!MessagePeek()) return false;
  *message = g_queue.messages.front();
  g_queue.messages.pop_front();
  return true;
}

void MessageWait() {
  while (g_queue.messages.empty()) {
    if (SignalsTakeQuitRequest()) {
      MessagePostQuit(0);
      break;
    }
    if (g_queue.source != nullptr) {
      if (g_queue.source(true)) continue;
    }
    if (PlatformSdlWindow() == nullptr) {
      // NOTE: nothing can ever arrive without a window or a script: end instead of hanging.
      if (g_queue.messages.empty()) MessagePostQuit(0);
      continue;
    }
    WindowPumpEvents(true);
  }
}

bool MessageWaitFor(uint32_t timeoutMs) {
  const uint32_t start = ClockNowMs();
  for (;;) {
    if (MessagePeek()) return true;
    const uint32_t waited = ClockNowMs() - start;
    if (waited >= timeoutMs) return false;
    // NOTE: a signal does not wake SDL's wait: it is looked for every quarter of a second.
    WindowWaitEvents(std::min<uint32_t>(timeoutMs - waited, 250));
  }
}

void MessageSetSource(MessageSource source) { g_queue.source = source; }

void MessageClear() { g_queue.messages.clear(); }
