// Frame timing of the main loop: the smoothed frame time and the pacing sleep.
#pragma once

#include <cstdint>

// NOTE: 32-bit floats throughout, and the difference is rounded to a float before the
// multiplication: frame times must come out exactly as they always have (4, 7, 9.25, ...).
// The frame pace: a frame starts every 12 ms when its work leaves the time.
constexpr uint32_t kFramePeriodMs = 12;

float FrameSmooth(float smoothed, uint32_t deltaMs);
// Sleep after a frame whose work took elapsedMs: up to the 12 ms frame start, at least 2 ms.
uint32_t FramePaceSleepMs(uint32_t elapsedMs);
// The frame milliseconds of a smoothed frame time: truncated toward zero.
uint32_t FrameMsFromSmoothed(float smoothed);
