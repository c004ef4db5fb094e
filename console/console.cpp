// The console overlay, its variables and its message log. Depends on: console/timers (the 250 ms
// key poll), console/command ("help"), platform/input (keys), platform/clock (the blinking
// prompt), platform/dump (the "console" field), graphics (text), gui (the buttons drawn again
// when the console closes).
#include "console/console.h"

#include <cctype>   // toupper
#include <cstdio>   // snprintf
#include <cstdlib>  // calloc, free
#include <cstring>  // strcmp, strlen
#include <string>

#include "console/command.h"
#include "console/timers.h"
#include "graphics/font.h"
#include "graphics/gfx.h"
#include "gui/button.h"
#include "platform/clock.h"
#include "platform/dump.h"
#include "platform/input.h"

namespace {

const uint8_t kKeyToggle = 0x43;  // C
const uint8_t kKeyUp = 0x68;      // keypad 8
const uint8_t kKeyDown = 0x62;    // keypad 2
const uint8_t kKeyLess = 0x64;    // keypad 4
const uint8_t kKeyMore = 0x66;    // keypad 6
// Names are cut to this length on registration, so two names that agree in their first 20
// characters share one variable.
const size_t kNameLength = 20;

// The pointers have no initializers here: they start null because the one instance is static and
// ConsoleReset assigns a value-initialized ConsoleState(). A plain local ConsoleState would hold
// garbage in them.
struct ConsoleState {
  int32_t shown;
  ConsoleVariable* head;
  ConsoleVariable* selected;
  char* messages[CONSOLE_MESSAGE_LINES];
  char* input;
  int32_t variablesSwitch = 1;
  int32_t messagesSwitch = 0;
  FontRecord* font;
  ConsoleTextSink sink;
};

ConsoleState consoleState;

// Builds the form in which names are stored. The cast to unsigned char is needed because toupper
// is undefined for negative char values; a null name gives an empty string.
std::string UpperName(const char* name) {
  std::string result;
  for (size_t i = 0; name != nullptr && name[i] != '\0' && i < kNameLength; ++i) {
    result += static_cast<char>(toupper(static_cast<unsigned char>(name[i])));
  }
  return result;
}

float VariableValue(const ConsoleVariable* variable) {
  if (variable->storage == nullptr) return 0.0f;
  if (variable->isFloat) return *static_cast<float*>(variable->storage);
  return static_cast<float>(*static_cast<int32_t*>(variable->storage));
}

// Does not apply the variable's minimum and maximum; PollKeys clamps before it calls this.
void VariableStore(ConsoleVariable* variable, float value) {
  if (variable->storage == nullptr) return;
  if (variable->isFloat) {
    *static_cast<float*>(variable->storage) = value;
  } else {
    // Towards zero; a float beyond the 32-bit range saturates instead of overflowing.
    int32_t stored = value >= 2147483647.0f    ? INT32_MAX
                     : value <= -2147483648.0f ? INT32_MIN
                     : value == value          ? static_cast<int32_t>(value)
                                               : 0;
    *static_cast<int32_t*>(variable->storage) = stored;
  }
}

// A variable without an enable variable, or whose enable variable has no storage, counts as
// enabled. The enable value is read as a 32-bit integer.
bool VariableEnabled(const ConsoleVariable* variable) {
  if (variable->enable == nullptr || variable->enable->storage == nullptr) return true;
  return *static_cast<int32_t*>(variable->enable->storage) != 0;
}

bool VariableSelectable(const ConsoleVariable* variable) {
  return (variable->flags & CONSOLE_VARIABLE_SELECTABLE) != 0 && VariableEnabled(variable);
}

bool VariableListed(const ConsoleVariable* variable) {
  return (variable->flags & CONSOLE_VARIABLE_LISTED) != 0 && VariableEnabled(variable);
}

// Compares addresses only and never reads through wanted, so it can test a pointer whose record
// may have left the list.
bool VariableInList(const ConsoleVariable* wanted) {
  for (ConsoleVariable* v = consoleState.head; v != nullptr; v = v->next) {
    if (v == wanted) return true;
  }
  return false;
}

void ConsoleEmptyCallback() {}

std::string ConsoleDumpFill() {
  return std::string("{\"shown\": ") + (consoleState.shown ? "true" : "false") + "}";
}

}  // namespace

void ConsoleInit() {
  // Both switches are selectable but not listed, so they can be edited with the keys yet do not
  // appear among the variables ConsoleDraw lists. They point straight into consoleState, so an
  // edit shows at the next draw.
  RegisterVariable("Variables", &consoleState.variablesSwitch, 0, 1.0f, 0.0f, 1.0f,
                   CONSOLE_VARIABLE_SELECTABLE, nullptr);
  RegisterVariable("Messages", &consoleState.messagesSwitch, 0, 1.0f, 0.0f, 1.0f,
                   CONSOLE_VARIABLE_SELECTABLE, nullptr);
  TimerAddCallback(TIMER_250MS, nullptr, nullptr, ConsolePollKeys);
  TimerAddCallback(TIMER_33MS, nullptr, nullptr, ConsoleEmptyCallback);
  // The buffer is kept when it already exists, so a second call does not leak it; ConsoleShutdown
  // sets the pointer to null so that a later call allocates again.
  if (consoleState.input == nullptr) {
    consoleState.input = static_cast<char*>(calloc(CONSOLE_INPUT_BYTES, 1));
  }
  AddCommand("help", "", 0, CommandHelp);
  DumpRegisterSection("console", ConsoleDumpFill);
}

// Releases commands, messages and the input line but leaves the variables registered; ConsoleReset
// frees those. Each freed pointer is set to null, so calling this twice frees nothing twice.
void ConsoleShutdown() {
  FreeCommands();
  for (char*& message : consoleState.messages) {
    free(message);
    message = nullptr;
  }
  free(consoleState.input);
  consoleState.input = nullptr;
  consoleState.font = nullptr;  // the font registry goes after the console
}

ConsoleVariable* RegisterVariable(const char* name, void* storage, int isFloat, float step,
                                  float minimum, float maximum, uint32_t flags,
                                  const char* enableName) {
  std::string upper = UpperName(name);
  ConsoleVariable* existing = FindVariable(upper.c_str(), nullptr);
  // The first registration wins: storage, step, range and flags passed for an existing name are
  // ignored.
  if (existing != nullptr) return existing;
  ConsoleVariable* variable = static_cast<ConsoleVariable*>(calloc(1, sizeof(ConsoleVariable)));
  if (variable == nullptr) return nullptr;
  variable->name = strdup(upper.c_str());
  variable->storage = storage;
  variable->isFloat = isFloat;
  variable->step = step;
  variable->minimum = minimum;
  variable->maximum = maximum;
  variable->flags = flags;
  // Own storage replaces whatever the caller passed. Four bytes hold either an int32_t or a float,
  // and the same flag tells ConsoleReset to free them. It starts at zero, so a variable with a
  // newly made enable variable stays disabled until that one is set.
  if (flags & CONSOLE_VARIABLE_OWN_STORAGE) {
    variable->storage = calloc(1, 4);
  }
  if (enableName != nullptr) {
    // NOTE: the enable variable is registered first, so it sits behind the new record.
    variable->enable = RegisterVariable(enableName, nullptr, 0, 1.0f, 0.0f, 1.0f,
                                        CONSOLE_VARIABLE_SELECTABLE | CONSOLE_VARIABLE_OWN_STORAGE,
                                        nullptr);
  }
  // The head is read only after the nested registration above, which may have changed it.
  // Registering A with a new enable variable B leaves the list as A, B, then the older ones.
  variable->next = consoleState.head;
  if (consoleState.head != nullptr) consoleState.head->previous = variable;
  consoleState.head = variable;
  return variable;
}

// The match is exact, so callers pass the stored form: "MESSAGES" is found, "Messages" is not.
// value is left untouched when nothing matches.
ConsoleVariable* FindVariable(const char* name, float* value) {
  if (name == nullptr) return nullptr;
  for (ConsoleVariable* v = consoleState.head; v != nullptr; v = v->next) {
    if (v->name != nullptr && strcmp(v->name, name) == 0) {
      if (value != nullptr) *value = VariableValue(v);
      return v;
    }
  }
  return nullptr;
}

// Slot 0 holds the oldest line and the last slot the newest. Slot 0 is freed before the shift
// overwrites its pointer; after the shift the last two slots share one pointer until the final
// assignment replaces it. A failed copy leaves null there, which ConsoleDraw skips.
void AddMessage(const char* text) {
  free(consoleState.messages[0]);
  for (int slot = 0; slot + 1 < CONSOLE_MESSAGE_LINES; ++slot) {
    consoleState.messages[slot] = consoleState.messages[slot + 1];
  }
  char* copy = strdup(text != nullptr ? text : "");
  if (copy != nullptr) {
    for (char* p = copy; *p != '\0'; ++p) *p = static_cast<char>(toupper(static_cast<unsigned char>(*p)));
  }
  consoleState.messages[CONSOLE_MESSAGE_LINES - 1] = copy;
}

namespace {
// What the overlay shows of the console's state: when it changes, the old text has to go.
struct ShownState {
  int32_t shown;
  ConsoleVariable* selected;
  float value;
  bool operator!=(const ShownState& o) const {
    return shown != o.shown || selected != o.selected || value != o.value;
  }
};

// While the console is closed the selection and value are reported as null and 0, so only opening
// it counts as a change. A selection no longer in the list is dropped before its value is read.
ShownState CurrentShownState() {
  ConsoleVariable* selected = consoleState.shown ? consoleState.selected : nullptr;
  if (selected != nullptr && !VariableInList(selected)) selected = nullptr;
  return {consoleState.shown, selected, selected != nullptr ? VariableValue(selected) : 0.0f};
}

void PollKeys();
}  // namespace

// The state is taken right before and after PollKeys, so only changes made by the keys cause a
// repaint, not values the program changes between polls.
void ConsolePollKeys() {
  ShownState before = CurrentShownState();
  PollKeys();
  // NOTE: the DirectDraw-style renderer keeps its picture between frames and repaints the
  // background only when asked, so a closed console or an edited value would leave its old text
  // on screen; the whole picture is rebuilt instead (the buttons drawn again over it).
  if (CurrentShownState() != before) {
    GfxMarkDirty();
    ButtonsRedrawAll();
  }
}

namespace {
void PollKeys() {
  // The toggle is tested before the early return because it is the one key that must work while
  // the console is closed.
  if (KeyTapped(kKeyToggle)) consoleState.shown = !consoleState.shown;
  if (!consoleState.shown) return;
  if (consoleState.selected != nullptr && !VariableInList(consoleState.selected)) {
    consoleState.selected = nullptr;
  }
  if (consoleState.head == nullptr) return;
  if (consoleState.selected == nullptr) {
    // NOTE: the head itself is never the first selection.
    for (ConsoleVariable* v = consoleState.head->next; v != nullptr; v = v->next) {
      if (VariableSelectable(v)) {
        consoleState.selected = v;
        break;
      }
    }
    // The code below reads through the selection, so it must not go on without one. This happens
    // when nothing after the head is selectable, for example with a single variable registered.
    if (consoleState.selected == nullptr) return;
  }
  // Up walks towards newer registrations and may reach the head, which the first selection skips.
  // With only the two switches registered, VARIABLES is selected first and up moves to MESSAGES.
  if (KeyTapped(kKeyUp)) {
    for (ConsoleVariable* v = consoleState.selected->previous; v != nullptr; v = v->previous) {
      if (VariableSelectable(v)) {
        consoleState.selected = v;
        break;
      }
    }
  }
  if (KeyTapped(kKeyDown)) {
    for (ConsoleVariable* v = consoleState.selected->next; v != nullptr; v = v->next) {
      if (VariableSelectable(v)) {
        consoleState.selected = v;
        break;
      }
    }
  }
  // Read after the moves, so a value key tapped in the same poll acts on the newly selected
  // variable.
  ConsoleVariable* selected = consoleState.selected;
  if (KeyTapped(kKeyLess)) {
    float value = VariableValue(selected);
    // A value already at or below the minimum is not pulled up to it. With minimum 4 and step 2, 5
    // becomes 3 and is clamped to 4. An integer loses its fraction in VariableStore, so steps
    // below 1 do not raise a positive one.
    if (selected->minimum < value) {
      value -= selected->step;
      if (value < selected->minimum) value = selected->minimum;
    }
    VariableStore(selected, value);
  }
  if (KeyTapped(kKeyMore)) {
    float value = VariableValue(selected);
    if (value < selected->maximum) {
      value += selected->step;
      if (value > selected->maximum) value = selected->maximum;
    }
    VariableStore(selected, value);
  }
}
}  // namespace

void ConsoleText(const char* text, int x, int y) {
  if (text == nullptr) return;
  // A sink takes the text before any font is looked up, so output can be captured without the font
  // or the drawing code.
  if (consoleState.sink != nullptr) {
    consoleState.sink(text, x, y);
    return;
  }
  // Fetched on first use and kept until ConsoleShutdown clears it. The shadow is drawn first, one
  // pixel right and down, so that the white text lies over it.
  if (consoleState.font == nullptr) consoleState.font = FontGet("arial", 20);
  GfxTextStyle style;
  style.colour = 0xFF000000u;  // the shadow
  GfxDrawText(consoleState.font, text, x + 1, y + 1, style);
  style.colour = 0xFFFFFFFFu;
  GfxDrawText(consoleState.font, text, x, y, style);
}

void ConsoleSetTextSink(ConsoleTextSink sink) { consoleState.sink = sink; }

// y is the next free row, 20 pixels apart. The lists start at 0 when the console is closed, at 20
// under the title and at 40 under a selected variable.
void ConsoleDraw() {
  char line[256];
  int y = 0;
  if (consoleState.shown) {
    // The build date as the compiler gives it ("Mmm dd yyyy", the day padded with a blank).
    std::string date = __DATE__;
    for (char& c : date) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    snprintf(line, sizeof line, "----------- Vexel Console %s ------------", date.c_str());
    ConsoleText(line, 0, 0);
    y = 20;
    ConsoleVariable* selected = consoleState.selected;
    if (selected != nullptr) {
      if (selected->isFloat) {
        snprintf(line, sizeof line, "%s - %f", selected->name, VariableValue(selected));
      } else {
        // The integer is read directly, not through VariableValue, because a float holds whole
        // numbers exactly only up to 16777216.
        snprintf(line, sizeof line, "%s - %d", selected->name,
                 selected->storage != nullptr ? *static_cast<int32_t*>(selected->storage) : 0);
      }
      ConsoleText(line, 0, 20);
      y = 40;
    }
  }
  // The two switches alone decide about the lists, so they are drawn even while the console is
  // closed.
  if (consoleState.variablesSwitch != 0) {
    for (ConsoleVariable* v = consoleState.head; v != nullptr; v = v->next) {
      if (!VariableListed(v)) continue;
      ConsoleText(v->name, 0, y);
      if (v->isFloat) {
        snprintf(line, sizeof line, "%04.03f", VariableValue(v));
      } else {
        snprintf(line, sizeof line, "%05d",
                 v->storage != nullptr ? *static_cast<int32_t*>(v->storage) : 0);
      }
      ConsoleText(line, 240, y);
      y += 20;
    }
  }
  if (consoleState.messagesSwitch != 0) {
    ConsoleText("----------------------------MESSAGES----------------------------", 0, y);
    for (char* message : consoleState.messages) {
      if (message == nullptr) continue;
      // y moves before each line because the heading occupies the current row. With the heading at
      // 80, the first message is at 100; empty slots take no row.
      y += 20;
      ConsoleText(message, 0, y);
    }
  }
  if (consoleState.shown) {
    // NOTE: y = 700 lies below the 800 x 600 picture; kept where the console has always put it.
    ConsoleText(consoleState.input != nullptr ? consoleState.input : "", 10, 700);
    // The prompt is on for 64 ms and off for 64 ms.
    if (ClockNowMs() % 128 < 64) ConsoleText(">", 0, 700);
  }
}

bool ConsoleIsShown() { return consoleState.shown != 0; }
ConsoleVariable* ConsoleVariables() { return consoleState.head; }
ConsoleVariable* ConsoleSelectedVariable() { return consoleState.selected; }

// Slots run from oldest to newest, and an unused one gives null. The text belongs to the console
// and is freed once newer messages push it out.
const char* ConsoleMessage(int slot) {
  if (slot < 0 || slot >= CONSOLE_MESSAGE_LINES) return nullptr;
  return consoleState.messages[slot];
}

// ConsoleShutdown runs first because the assignment below would lose the message and input
// pointers it frees. next is saved before its record is freed. Only the text sink survives; the
// switches return to their defaults and ConsoleInit must register them again.
void ConsoleReset() {
  ConsoleShutdown();
  ConsoleVariable* v = consoleState.head;
  while (v != nullptr) {
    ConsoleVariable* next = v->next;
    if (v->flags & CONSOLE_VARIABLE_OWN_STORAGE) free(v->storage);
    free(v->name);
    free(v);
    v = next;
  }
  ConsoleTextSink sink = consoleState.sink;
  consoleState = ConsoleState();
  consoleState.sink = sink;
}
