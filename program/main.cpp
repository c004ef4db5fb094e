// The program's entry point: registers the game, then runs the engine.
// Depends on: app/app.h, program/tumbrix.h.
#include "app/engine.h"
#include "program/tumbrix.h"

int main(int argc, char** argv) {
  TumbrixRegister();
  int exitCode = 0;
  if (TumbrixReplayCommand(&argc, argv, &exitCode)) return exitCode;
  if (TumbrixDailyOption(&argc, argv, &exitCode)) return exitCode;
  return AppMain(argc, argv);
}
