// The command registry: console commands by name (letter case ignored) with a usage text, an
// argument count and the function that carries them out; "help" lists them into the message log.
//   AddCommand    registers (an existing name is returned unchanged)
//   FindCommand   first match from the head, ignoring case
//   FreeCommands  empties the registry
//   CommandRun    splits a command line into words and runs the command found
#pragma once

#include <cstdint>

// What a command function receives: the words after the command's name.
struct CommandArguments {
  int32_t count;
  char** words;
};

typedef void (*CommandFunction)(const CommandArguments& arguments);

struct ConsoleCommand {
  ConsoleCommand* next;   // most recently registered first
  char* name;             // case kept
  char* usage;            // empty for a command without arguments
  int32_t argumentCount;
  CommandFunction function;
};

ConsoleCommand* AddCommand(const char* name, const char* usage, int argumentCount,
                           CommandFunction function);
ConsoleCommand* FindCommand(const char* name);
void FreeCommands();
ConsoleCommand* CommandList();  // head of the registry

// "help": the command list, about 54 characters of names per line, into the message log.
void CommandHelp(const CommandArguments& arguments);

// Splits the line at blanks and runs the named command when the word count matches its
// argument count. Returns 1 when a command ran, 0 otherwise (unknown name, wrong count).
int CommandRun(const char* line);
