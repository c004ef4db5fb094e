// Gravity, falling and the random fill.
//
//   SetGravity       new direction ("gravity" when it changes), fall offsets 0, HUD indicator
//   FallStep         moves tiles half a pixel per millisecond towards the gravity edge
//   PlaceRandomTile  one random tile in a random empty cell; the number of empty cells found
//   FillBatch        places the next batch of the random fill when its time has come
//   FillClockOwn     the clock the batches are timed by: the system's, or one a replay sets
#pragma once

#include <cstdint>

struct FillSchedule {
  uint32_t nextFillTime;
  uint32_t fillDelay;
  int32_t tilesPerBatch;
};

FillSchedule& FillGet();
void FillReset();

void SetGravity(uint32_t direction);
void FallStep(uint32_t frameMs);
int PlaceRandomTile();
// True when some tile could still move a cell in the gravity direction.
bool BoardCanFall();
void FillBatch(uint32_t frameMs);
// own: the batches read nowMs (a replay's clock of the frame) in place of ClockNowMs.
void FillClockOwn(bool own, uint32_t nowMs);
