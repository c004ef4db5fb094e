// Termination signals as the quit message. SIGTERM (logout, shutdown, kill), SIGINT (Ctrl+C),
// SIGHUP (the terminal closed) and SIGQUIT (Ctrl+\) ask the main loop to quit the normal way, so
// the saves of a normal shutdown happen; a second signal after the first ends the process at once.
// A signal the program was started with ignored (a background job's SIGINT) stays ignored.
//
//   SignalsInstall           the handlers; also keeps SDL from installing its own
//   SignalsQuitRequested     a signal has come
//   SignalsTakeQuitRequest   true once after a signal: the message queue turns it into the quit
#pragma once

void SignalsInstall();
bool SignalsQuitRequested();
bool SignalsTakeQuitRequest();
void SignalsReset();  // tests: forget a request, restore the default handlers
