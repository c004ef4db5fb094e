// The program's entry point: registers the game, then runs the engine.
// Depends on: app/app.h, main/tumbrix.h.
#include "app/app.h"
#include "main/tumbrix.h"

int main(int argc, char** argv) {
  TumbrixRegister();
  return AppMain(argc, argv);
}
