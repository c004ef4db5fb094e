// The console overlay: named variables stepped with the numeric keypad, a 30-line message log,
// and a banner, variable list, message list and prompt drawn over the game. Opened and closed
// with the C key, read every 250 ms from the periodic callbacks.
//   ConsoleInit / ConsoleShutdown   start-up after TimersCreate / exit (frees the commands too)
//   RegisterVariable / FindVariable the variable list (names upper case, at most 20 characters)
//   AddMessage                      appends an upper-case copy to the message log
//   ConsolePollKeys                 C toggles; keypad 8/2 select, 4/6 decrease/increase
//   ConsoleDraw                     once per frame, after the buttons
//   ConsoleText                     one text in the console font, with a black shadow
#pragma once

#include <cstdint>

// Variable flags.
enum ConsoleVariableFlags : uint32_t {
  CONSOLE_VARIABLE_LISTED = 1,       // shown in the variable list
  CONSOLE_VARIABLE_SELECTABLE = 2,   // reachable with keypad 8 / 2
  CONSOLE_VARIABLE_OWN_STORAGE = 4,  // the console allocates a zeroed 4-byte cell as storage
};

struct ConsoleVariable {
  ConsoleVariable* next;      // away from the head
  ConsoleVariable* previous;  // towards the head
  void* storage;              // int32_t or float, 32 bits
  int32_t isFloat;
  float step;
  float minimum;
  float maximum;
  char* name;                 // upper case, at most 20 characters
  uint32_t flags;
  ConsoleVariable* enable;    // when set and its value is 0, this variable is inactive
};

enum { CONSOLE_MESSAGE_LINES = 30, CONSOLE_INPUT_BYTES = 129 };

void ConsoleInit();
void ConsoleShutdown();
ConsoleVariable* RegisterVariable(const char* name, void* storage, int isFloat, float step,
                                  float minimum, float maximum, uint32_t flags,
                                  const char* enableName);
// Exact (byte for byte) name match; writes the value as a float into *value when given.
ConsoleVariable* FindVariable(const char* name, float* value);
void AddMessage(const char* text);
void ConsolePollKeys();
void ConsoleDraw();
void ConsoleText(const char* text, int x, int y);

// State queries for the harness dump and tests.
bool ConsoleIsShown();
ConsoleVariable* ConsoleVariables();          // head of the variable list
ConsoleVariable* ConsoleSelectedVariable();
const char* ConsoleMessage(int slot);         // slot 0 the oldest, 29 the newest; none when empty
// Where ConsoleText sends its texts instead of the screen while set (none: the screen); for tests.
typedef void (*ConsoleTextSink)(const char* text, int x, int y);
void ConsoleSetTextSink(ConsoleTextSink sink);
// Frees everything, variables included, and returns to the state before ConsoleInit; for tests.
void ConsoleReset();
