// The input state that the window procedure writes and everything else polls: pointer position in
// picture pixels, the left button, a 256-entry key table by Windows virtual-key codes, the active
// flag.
#pragma once

#include <cstdint>

// Virtual-key codes used by the game and the console.
enum VirtualKey : uint8_t {
  VK_CODE_ESCAPE = 27,
  VK_CODE_LEFT = 0x25,
  VK_CODE_UP = 0x26,
  VK_CODE_RIGHT = 0x27,
  VK_CODE_DOWN = 0x28,
  VK_CODE_NUMPAD0 = 0x60,  // keypad 0..9 are 0x60..0x69
};

struct InputState {
  int32_t pointerX;
  int32_t pointerY;
  uint32_t mouseButtons;  // bit 0: left button down
  uint8_t keys[256];      // bit 0 set while the key is down
  bool active;
};

InputState& InputGet();          // written by the window procedure (and the harness)
bool IsKeyDown(uint8_t key);     // bit 0 of the key's entry
bool WasKeyPressed(uint8_t key); // the same bit, then clears the whole entry
void InputReset();               // everything up, pointer at (0, 0), active
