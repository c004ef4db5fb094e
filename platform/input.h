// The input state that the window procedure writes and everything else polls: pointer position in
// picture pixels, the left button, a 256-entry key table by Windows virtual-key codes, the active
// flag.
#pragma once

#include <cstdint>
#include <initializer_list>

// Virtual-key codes used by the game and the console.
enum VirtualKey : uint8_t {
  VK_CODE_TAB = 0x09,
  VK_CODE_RETURN = 0x0D,
  VK_CODE_SHIFT = 0x10,
  VK_CODE_CONTROL = 0x11,
  VK_CODE_ALT = 0x12,
  VK_CODE_ESCAPE = 27,
  VK_CODE_SPACE = 0x20,
  VK_CODE_LEFT = 0x25,
  VK_CODE_UP = 0x26,
  VK_CODE_RIGHT = 0x27,
  VK_CODE_DOWN = 0x28,
  VK_CODE_NUMPAD0 = 0x60,  // keypad 0..9 are 0x60..0x69
  VK_CODE_F1 = 0x70,       // F1..F12 are 0x70..0x7B
  VK_CODE_F11 = 0x7A,
  // The gamepad's buttons have key codes of their own in the same table, so whatever reads keys
  // reads the pad the same way.
  VK_CODE_PAD_A = 0xC3,
  VK_CODE_PAD_B = 0xC4,
  VK_CODE_PAD_X = 0xC5,
  VK_CODE_PAD_Y = 0xC6,
  VK_CODE_PAD_UP = 0xCB,
  VK_CODE_PAD_DOWN = 0xCC,
  VK_CODE_PAD_LEFT = 0xCD,
  VK_CODE_PAD_RIGHT = 0xCE,
  VK_CODE_PAD_START = 0xCF,
};

// The gamepad buttons the game knows (SDL's game controller layout: A is the bottom face button).
enum PadButton {
  PAD_A = 0, PAD_B, PAD_START, PAD_UP, PAD_DOWN, PAD_LEFT, PAD_RIGHT, PAD_X, PAD_Y, PAD_BUTTON_COUNT
};
uint8_t PadVirtualKey(int padButton);         // 0 for none
const char* PadButtonName(int padButton);     // "a", "b", "start", "up", ...; "" for none
int PadButtonFromName(const char* name);      // -1 when unknown (letter case ignored)

struct InputState {
  int32_t pointerX;
  int32_t pointerY;
  uint32_t mouseButtons;  // bit 0: left button down
  uint8_t keys[256];      // bit 0 set while the key is down
  bool active;
  // Set by every key-down message (the keyboard's repeats too) and kept until read, so that a
  // key pressed and let go between two frames still counts once for the readers of KeyTapped.
  uint8_t taps[256];
  // NOTE: a tap (press and release between two frames, as touchpads and quick clicks give) must
  // still reach the buttons: its release waits until a frame has seen the press.
  bool pressUnseen;       // the left button went down since the last frame
  bool releasePending;    // ... and came up again before a frame saw it
};

InputState& InputGet();          // written by the window procedure (and the harness)
// The frame has read the input: a release held back for a tap takes effect now.
void InputFrameSeen();
bool IsKeyDown(uint8_t key);     // bit 0 of the key's entry
bool WasKeyPressed(uint8_t key); // the same bit, then clears the whole entry (and its tap)
bool KeyTapped(uint8_t key);     // a key-down since the last read (kept even if let go since)
// Any of the keys tapped; every one of them is read (each read takes its tap), so none is left
// over for a later frame.
bool KeyTappedAny(std::initializer_list<uint8_t> keys);
void InputReset();               // everything up, pointer at (0, 0), active
