// The application frame: start-up in its fixed order, the paced main loop, one frame's update
// and draw, and shutdown in its fixed order.
//   AppMain       the entry function: command line, start-up, loop, shutdown; the exit code
//   AppStartup    steps 1 to 13 of start-up; false when the window cannot be made
//   AppMainLoop   runs until the quit message; returns its code
//   AppShutdown   the shutdown steps
//   FrameUpdate   one frame: music, timers, screens, buttons, then the drawing
#pragma once

#include <cstdint>

struct HarnessOptions;

int AppMain(int argc, char** argv);
bool AppStartup(const HarnessOptions& options);
int AppMainLoop();
void AppShutdown();
void FrameUpdate();

uint32_t AppFrameMs();        // the frame milliseconds of the current (or last) frame
float AppSmoothedFrameMs();
uint32_t AppFrameCount();     // frames run since start-up
void AppResetFrameClock();    // frame clock := now (after a modal loop or a wait)
