// Periodic callbacks: seven fixed rates, from every frame to once a second, advanced by the frame
// time. A rate that comes due runs its callbacks on the following frames, a batch per frame, so
// many callbacks on one rate do not all land in the same frame.
//   TimersCreate      makes the seven timers (before the console)
//   TimerAddCallback  puts a callback at the head of one timer's list
//   TimersUpdate      advances every timer by one frame's milliseconds and runs what is due
//   TimersFree        releases the timers and their callbacks
#pragma once

#include <cstdint>

// Timer indices and their periods (ms) / batches (callbacks per frame).
enum TimerIndex {
  TIMER_EVERY_FRAME = 0,  // period 0, batch 10000
  TIMER_16MS = 1,         // batch 2 from here on
  TIMER_33MS = 2,
  TIMER_100MS = 3,
  TIMER_250MS = 4,
  TIMER_500MS = 5,
  TIMER_1000MS = 6,
  TIMER_COUNT = 7,
};

typedef void (*TimerFunction)();
// The member form: called with the object given at registration.
typedef void (*TimerMemberFunction)(void* object);

struct PeriodicTimer;

struct TimerCallback {
  void* object;                // when set, member(object) is called, otherwise function()
  TimerMemberFunction member;
  TimerFunction function;
  TimerCallback* previous;
  TimerCallback* next;
  PeriodicTimer* timer;        // owning timer
};

struct PeriodicTimer {
  int32_t due;                 // the period ran out: start a new pass
  int32_t period;              // ms
  int32_t elapsed;             // ms added since the last pass was started
  TimerCallback* cursor;       // next callback of the current pass
  TimerCallback* callbacks;    // head, most recently added first
  int32_t batch;               // most callbacks run in one frame
};

void TimersCreate();
void TimerAddCallback(int timer, void* object, TimerMemberFunction member, TimerFunction function);
void TimersUpdate(uint32_t frameMs);
void TimersFree();

// The timer record of an index (none before TimersCreate or for a bad index); for tests.
const PeriodicTimer* TimerGet(int timer);
