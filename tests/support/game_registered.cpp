// Tests of the game's screens, rules and start-up run with the game registered with the engine,
// as main() registers it, before any test runs.
#include "program/tumbrix.h"

namespace {
struct Registered {
  Registered() { TumbrixRegister(); }
};
Registered g_registered;
}  // namespace
