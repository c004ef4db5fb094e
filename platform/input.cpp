// The polled input state. Depends on: nothing.
#include "platform/input.h"

#include <cctype>   // tolower
#include <cstring>  // memset, strcmp
#include <string>

namespace {
// Holds the one input state that writers reach through InputGet and the key functions poll. A key
// has two records, its down bit in keys and its mark in taps: IsKeyDown changes neither, KeyTapped
// uses up the mark, and WasKeyPressed clears both, so the key then reads as up until it is written
// again. InputFrameSeen must come after the frame has looked at the mouse button, because it
// carries out a release that was held back.
InputState g_input = {0, 0, 0, {0}, true, {0}, false, false};

// Both tables are indexed by PadButton and must keep its order.
const char* const kPadNames[PAD_BUTTON_COUNT] = {"a",    "b",     "start", "up", "down",
                                                 "left", "right", "x",     "y"};
const uint8_t kPadKeys[PAD_BUTTON_COUNT] = {VK_CODE_PAD_A,     VK_CODE_PAD_B,    VK_CODE_PAD_START,
                                            VK_CODE_PAD_UP,    VK_CODE_PAD_DOWN, VK_CODE_PAD_LEFT,
                                            VK_CODE_PAD_RIGHT, VK_CODE_PAD_X,    VK_CODE_PAD_Y};
}  // namespace

uint8_t PadVirtualKey(int padButton) {
  return padButton >= 0 && padButton < PAD_BUTTON_COUNT ? kPadKeys[padButton] : 0;
}

const char* PadButtonName(int padButton) {
  return padButton >= 0 && padButton < PAD_BUTTON_COUNT ? kPadNames[padButton] : "";
}

int PadButtonFromName(const char* name) {
  if (name == nullptr) return -1;
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (int i = 0; i < PAD_BUTTON_COUNT; ++i) {
    if (lower == kPadNames[i]) return i;
  }
  return -1;
}

InputState& InputGet() { return g_input; }

void InputFrameSeen() {
  g_input.pressUnseen = false;
  if (g_input.releasePending) g_input.mouseButtons &= ~1u;
  g_input.releasePending = false;
}

bool IsKeyDown(uint8_t key) { return (g_input.keys[key] & 1) != 0; }

bool WasKeyPressed(uint8_t key) {
  bool down = (g_input.keys[key] & 1) != 0;
  g_input.keys[key] = 0;
  g_input.taps[key] = 0;
  return down;
}

bool KeyTapped(uint8_t key) {
  bool tapped = g_input.taps[key] != 0;
  g_input.taps[key] = 0;
  return tapped;
}

bool KeyTappedAny(std::initializer_list<uint8_t> keys) {
  bool any = false;
  // KeyTapped stands first so that || cannot skip it once a tap is found.
  for (uint8_t key : keys) any = KeyTapped(key) || any;
  return any;
}

void InputReset() {
  std::memset(&g_input, 0, sizeof g_input);
  g_input.active = true;
}
