// Whether the Wayland compositor named by WAYLAND_DISPLAY offers a seat (pointer and keyboard).
// NOTE: SDL 2.26's Wayland driver crashes in its start-up on a compositor without one (weston's
// headless back end is such a one), so the game takes that driver only when there is a seat.
// Depends on: libwayland-client.
#pragma once

bool WaylandCompositorHasSeat();  // false too when no compositor answers
