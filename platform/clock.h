// The millisecond clock: the system time with timeGetTime's unsigned 32-bit wrap, or the
// harness's virtual clock, which advances only when the main loop says so.
#pragma once

#include <cstdint>

uint32_t ClockNowMs();                 // wraps at 2^32 like the system timer
void ClockSleepMs(uint32_t ms);        // returns at once under the virtual clock
void ClockUseVirtual(uint32_t startMs); // switches to the virtual clock, starting at startMs
bool ClockIsVirtual();
void ClockAdvanceVirtual(uint32_t ms); // moves the virtual clock forward
