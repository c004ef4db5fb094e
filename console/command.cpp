// The command registry and "help". Depends on: console (the message log).
#include "console/command.h"

#include <algorithm>  // std::min
#include <cstdio>   // snprintf
#include <cstdlib>  // malloc, free
#include <cstring>  // strlen, strdup
#include <strings.h>  // strcasecmp
#include <string>
#include <vector>

#include "console/console.h"

namespace {

struct CommandState {
  ConsoleCommand* head;
};

CommandState commandState;

// NOTE: a help line fills up while the line plus the next name stays under this many characters;
// names must be shorter so that every command fits on some line.
const size_t kHelpLineLimit = 54;
const size_t kHelpLineBytes = 256;

char* CopyText(const char* text) { return strdup(text != nullptr ? text : ""); }

}  // namespace

ConsoleCommand* AddCommand(const char* name, const char* usage, int argumentCount,
                           CommandFunction function) {
  if (name == nullptr) return nullptr;
  ConsoleCommand* existing = FindCommand(name);
  if (existing != nullptr) return existing;
  ConsoleCommand* command = static_cast<ConsoleCommand*>(calloc(1, sizeof(ConsoleCommand)));
  if (command == nullptr) return nullptr;
  command->name = CopyText(name);
  command->usage = CopyText(usage);
  command->argumentCount = argumentCount;
  command->function = function;
  command->next = commandState.head;
  commandState.head = command;
  return command;
}

ConsoleCommand* FindCommand(const char* name) {
  if (name == nullptr) return nullptr;
  for (ConsoleCommand* command = commandState.head; command != nullptr; command = command->next) {
    if (command->name != nullptr && strcasecmp(command->name, name) == 0) return command;
  }
  return nullptr;
}

void FreeCommands() {
  ConsoleCommand* command = commandState.head;
  while (command != nullptr) {
    ConsoleCommand* next = command->next;
    free(command->name);
    free(command->usage);
    free(command);
    command = next;
  }
  commandState.head = nullptr;
}

ConsoleCommand* CommandList() { return commandState.head; }

void CommandHelp(const CommandArguments& arguments) {
  (void)arguments;
  ConsoleCommand* command = commandState.head;
  while (command != nullptr) {
    char line[kHelpLineBytes];
    line[0] = '\0';
    while (command != nullptr) {
      const char* name = command->name != nullptr ? command->name : "";
      const char* usage = command->usage != nullptr ? command->usage : "";
      // NOTE: a name too long for any line still goes on a line of its own, so the listing
      // always moves on.
      if (line[0] != '\0' && strlen(line) + strlen(name) >= kHelpLineLimit) break;
      std::string next = std::string(line) + name;
      next += usage[0] == '\0' ? "  |" : std::string(" <") + usage + "> |";
      // NOTE: an over-long name or usage is cut at the end of the line buffer.
      next.resize(std::min(next.size(), sizeof line - 1));
      memcpy(line, next.c_str(), next.size() + 1);
      command = command->next;
    }
    AddMessage(line);
  }
}

int CommandRun(const char* line) {
  if (line == nullptr) return 0;
  std::vector<std::string> words;
  std::string word;
  for (const char* p = line;; ++p) {
    if (*p == '\0' || *p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') {
      if (!word.empty()) words.push_back(word);
      word.clear();
      if (*p == '\0') break;
    } else {
      word += *p;
    }
  }
  if (words.empty()) return 0;
  ConsoleCommand* command = FindCommand(words[0].c_str());
  if (command == nullptr || command->function == nullptr) return 0;
  if (static_cast<int32_t>(words.size() - 1) != command->argumentCount) return 0;
  std::vector<char*> pointers;
  for (size_t i = 1; i < words.size(); ++i) pointers.push_back(&words[i][0]);
  CommandArguments arguments;
  arguments.count = static_cast<int32_t>(pointers.size());
  arguments.words = pointers.empty() ? nullptr : pointers.data();
  command->function(arguments);
  return 1;
}
