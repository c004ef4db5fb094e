// Frame timing. Depends on: nothing.
#include "app/frame.h"

namespace {
const uint32_t kLeastSleepMs = 2;
const float kSmoothing = 0.25f;
}  // namespace

float FrameSmooth(float smoothed, uint32_t deltaMs) {
  // volatile stores the gap as a 32-bit float before it is scaled. A steady 16 ms from zero gives
  // 4, 7, then 9.25, closing a quarter each frame.
  volatile float difference = static_cast<float>(deltaMs) - smoothed;
  float result = smoothed + difference * kSmoothing;
  return result;
}

uint32_t FramePaceSleepMs(uint32_t elapsedMs) {
  return elapsedMs < kFramePeriodMs ? kFramePeriodMs - elapsedMs : kLeastSleepMs;
}

uint32_t FrameMsFromSmoothed(float smoothed) {
  return smoothed <= 0.0f ? 0u : static_cast<uint32_t>(smoothed);
}
