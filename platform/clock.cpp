// The millisecond clock. Depends on: SDL2 (SDL_GetTicks64, SDL_Delay).
#include "platform/clock.h"

#include <SDL2/SDL.h>  // SDL_GetTicks64, SDL_Delay

namespace {
struct ClockState {
  bool isVirtual = false;
  uint32_t virtualMs = 0;
};
ClockState g_clock;
}  // namespace

uint32_t ClockNowMs() {
  if (g_clock.isVirtual) return g_clock.virtualMs;
  // NOTE: truncated to 32 bits on purpose: every delta is an unsigned 32-bit difference.
  return static_cast<uint32_t>(SDL_GetTicks64());
}

void ClockSleepMs(uint32_t ms) {
  if (g_clock.isVirtual) return;
  SDL_Delay(ms);
}

void ClockUseVirtual(uint32_t startMs) {
  g_clock.isVirtual = true;
  g_clock.virtualMs = startMs;
}

bool ClockIsVirtual() { return g_clock.isVirtual; }

void ClockAdvanceVirtual(uint32_t ms) { g_clock.virtualMs += ms; }
