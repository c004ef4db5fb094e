// The application frame: start-up in its fixed order, the paced main loop, one frame's update
// and draw, and shutdown in its fixed order.
//   AppMain       the entry function (app/engine.h): command line, start-up, loop, shutdown
//   AppStartup    steps 1 to 13 of start-up; false when the window cannot be made
//   AppMainLoop   runs until the quit message; returns its code
//   AppShutdown   the shutdown steps
//   FrameUpdate   one frame: music, timers, screens, buttons, then the drawing
#pragma once

#include <cstdint>

#include "app/engine.h"  // AppMain

struct HarnessOptions;

bool AppStartup(const HarnessOptions& options);
int AppMainLoop();
void AppShutdown();
void FrameUpdate();

uint32_t AppFrameMs();        // the frame milliseconds of the current (or last) frame
float AppSmoothedFrameMs();
uint32_t AppFrameCount();     // frames run since start-up
void AppResetFrameClock();    // frame clock := now (after a modal loop or a wait)
