// The polled input state. Depends on: nothing.
#include "platform/input.h"

#include <cstring>  // memset

namespace {
InputState g_input = {0, 0, 0, {0}, true};
}  // namespace

InputState& InputGet() { return g_input; }

bool IsKeyDown(uint8_t key) { return (g_input.keys[key] & 1) != 0; }

bool WasKeyPressed(uint8_t key) {
  bool down = (g_input.keys[key] & 1) != 0;
  g_input.keys[key] = 0;
  return down;
}

void InputReset() {
  std::memset(&g_input, 0, sizeof g_input);
  g_input.active = true;
}
