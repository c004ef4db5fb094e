// Termination signals. Depends on: POSIX signals (sigaction), SDL2 (the hint that keeps its own
// handlers out).
#include "platform/signals.h"

#include <SDL2/SDL.h>  // SDL_SetHint
#include <signal.h>    // sigaction, raise

namespace {
struct SignalState {
  volatile sig_atomic_t requested = 0;  // written by the handler
  bool taken = false;
};
SignalState g_signals;

// NOTE: SIGHUP (the terminal closed) and SIGQUIT (Ctrl+\) end a session as surely as SIGTERM,
// and their default actions would end it without the closing save.
const int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

void OnQuitSignal(int number) {
  if (g_signals.requested != 0) {
    // NOTE: the second signal is not a request: the default action ends the process now, even
    // in the middle of the shutdown (a save then leaves at most a temporary file, which the
    // next start clears away).
    signal(number, SIG_DFL);
    raise(number);
    return;
  }
  g_signals.requested = 1;
}
}  // namespace

void SignalsInstall() {
  // SDL would otherwise turn the signals into its quit event, which a headless run never reads.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  for (int number : kQuitSignals) {
    struct sigaction current;
    if (sigaction(number, nullptr, &current) != 0) continue;
    if (current.sa_handler == SIG_IGN) continue;
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(number, &action, nullptr);
  }
}

bool SignalsQuitRequested() { return g_signals.requested != 0; }

bool SignalsTakeQuitRequest() {
  if (g_signals.requested == 0 || g_signals.taken) return false;
  g_signals.taken = true;
  return true;
}

void SignalsReset() {
  for (int number : kQuitSignals) {
    struct sigaction current;
    if (sigaction(number, nullptr, &current) == 0 && current.sa_handler == OnQuitSignal) {
      signal(number, SIG_DFL);
    }
  }
  g_signals.requested = 0;
  g_signals.taken = false;
}
