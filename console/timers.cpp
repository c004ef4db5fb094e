// Periodic callbacks. Depends on: nothing but the C++ library.
#include "console/timers.h"

#include <new>  // std::nothrow

namespace {

struct TimerTableRow {
  int32_t period;
  int32_t batch;
};

// NOTE: the order is the order in which the timers are advanced.
const TimerTableRow kTimerTable[TIMER_COUNT] = {
    {0, 10000}, {16, 2}, {33, 2}, {100, 2}, {250, 2}, {500, 2}, {1000, 2},
};

struct TimersState {
  PeriodicTimer* timers[TIMER_COUNT];
};

TimersState timersState;

void TimerRunCallback(TimerCallback* callback) {
  if (callback->object != nullptr) {
    if (callback->member != nullptr) callback->member(callback->object);
  } else if (callback->function != nullptr) {
    callback->function();
  }
}

}  // namespace

void TimersCreate() {
  TimersFree();
  for (int index = 0; index < TIMER_COUNT; ++index) {
    PeriodicTimer* timer = new (std::nothrow) PeriodicTimer();
    if (timer == nullptr) continue;
    timer->period = kTimerTable[index].period;
    timer->batch = kTimerTable[index].batch;
    timersState.timers[index] = timer;
  }
}

void TimerAddCallback(int index, void* object, TimerMemberFunction member,
                      TimerFunction function) {
  if (index < 0 || index >= TIMER_COUNT || timersState.timers[index] == nullptr) return;
  PeriodicTimer* timer = timersState.timers[index];
  TimerCallback* callback = new (std::nothrow) TimerCallback();
  if (callback == nullptr) return;
  callback->object = object;
  callback->member = member;
  callback->function = function;
  callback->timer = timer;
  callback->next = timer->callbacks;
  if (timer->callbacks != nullptr) timer->callbacks->previous = callback;
  timer->callbacks = callback;
}

void TimersUpdate(uint32_t frameMs) {
  int32_t ms = frameMs == 0 ? 1 : static_cast<int32_t>(frameMs);
  for (int index = 0; index < TIMER_COUNT; ++index) {
    PeriodicTimer* timer = timersState.timers[index];
    if (timer == nullptr) continue;
    timer->elapsed += ms;
    // NOTE: elapsed restarts at 0 rather than keeping the excess, so passes drift by up to a
    // frame each time.
    if (timer->elapsed > timer->period) {
      timer->elapsed = 0;
      timer->due = 1;
    }
    if (timer->cursor == nullptr && !timer->due) continue;
    int ran = 0;
    while (timer->cursor != nullptr && ran < timer->batch) {
      TimerCallback* callback = timer->cursor;
      timer->cursor = callback->next;
      TimerRunCallback(callback);
      ++ran;
    }
    // A timer that has come due only points the cursor at its first callback: the pass starts
    // on the next frame, and only after the previous pass has finished.
    if (timer->cursor == nullptr && timer->due) {
      timer->cursor = timer->callbacks;
      timer->due = 0;
    }
  }
}

void TimersFree() {
  for (int index = 0; index < TIMER_COUNT; ++index) {
    PeriodicTimer* timer = timersState.timers[index];
    if (timer == nullptr) continue;
    // The callback records go with their timer: nothing else holds them.
    TimerCallback* callback = timer->callbacks;
    while (callback != nullptr) {
      TimerCallback* next = callback->next;
      delete callback;
      callback = next;
    }
    delete timer;
    timersState.timers[index] = nullptr;
  }
}

const PeriodicTimer* TimerGet(int index) {
  if (index < 0 || index >= TIMER_COUNT) return nullptr;
  return timersState.timers[index];
}
