// The command registry and "help".
#include "console/command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"

namespace {

// Holds the words of the latest command that reached Record. SetUp doesn't clear it, so read it
// only after a run that returned 1.
std::vector<std::string> received;
void Record(const CommandArguments& arguments) {
  received.clear();
  for (int i = 0; i < arguments.count; ++i) received.push_back(arguments.words[i]);
}

// Empty slots are skipped, so tests compare the texts in slot order without depending on which
// slots the log fills.
std::vector<std::string> Messages() {
  std::vector<std::string> out;
  for (int slot = 0; slot < CONSOLE_MESSAGE_LINES; ++slot) {
    if (ConsoleMessage(slot) != nullptr) out.push_back(ConsoleMessage(slot));
  }
  return out;
}

class CommandTest : public ::testing::Test {
 protected:
  // The registry and the message log outlive a test, so both are emptied before and after each
  // one.
  void SetUp() override {
    ConsoleReset();
    FreeCommands();
  }
  void TearDown() override {
    FreeCommands();
    ConsoleReset();
  }
  // The order matters: the list runs newest first, so "help" prints HELP first and RUN last.
  static void AddProgramCommands() {
    AddCommand("run", "scriptname entrypoint number data debug", 5, Record);
    AddCommand("reloadscripts", "", 0, Record);
    AddCommand("setscriptdebug", "scriptname", 1, Record);
    AddCommand("help", "", 0, CommandHelp);
  }
};

TEST_F(CommandTest, FindIgnoresCaseAndTheFirstRegistrationWins) {
  AddProgramCommands();
  ConsoleCommand* run = FindCommand("run");
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(FindCommand("RUN"), run);
  EXPECT_EQ(FindCommand("Run"), run);
  EXPECT_EQ(FindCommand("walk"), nullptr);
  EXPECT_EQ(AddCommand("RUN", "other", 2, CommandHelp), run);
  EXPECT_STREQ(run->usage, "scriptname entrypoint number data debug");
  EXPECT_EQ(run->argumentCount, 5);
  // A second RUN record would have become the head; finding "help" there shows the duplicate added
  // nothing.
  EXPECT_STREQ(CommandList()->name, "help");
}

TEST_F(CommandTest, HelpListsTheProgramCommandsInTwoMessages) {
  AddProgramCommands();
  // The first message is 7 + 29 + 16 = 52 characters long; adding the 3 of RUN gives 55, not under
  // 54, so RUN starts a second message. Only the name is counted, not its usage text.
  EXPECT_EQ(CommandRun("help"), 1);
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            "HELP  |SETSCRIPTDEBUG <SCRIPTNAME> |RELOADSCRIPTS  |",
                            "RUN <SCRIPTNAME ENTRYPOINT NUMBER DATA DEBUG> |",
                        }));
}

TEST_F(CommandTest, HelpLineCounts) {
  struct Case {
    std::vector<std::string> names;  // registered in this order
    size_t messages;
  };
  const Case cases[] = {
      {{}, 0},
      {{"one"}, 1},
      // The list runs newest first: the long name, then "b". A name joins the line while the
      // line plus the name stays under 54 characters: 49 + 3 + 1 = 53 does, 50 + 3 + 1 does not.
      {{"b", std::string(49, 'a')}, 1},
      {{"b", std::string(50, 'a')}, 2},
      // A name longer than any line still gets a line of its own.
      {{"y", std::string(80, 'x')}, 2},
  };
  for (const Case& c : cases) {
    // SetUp runs once for the whole test, so each case must clear the names and messages of the
    // one before.
    FreeCommands();
    ConsoleReset();
    for (const std::string& name : c.names) AddCommand(name.c_str(), "", 0, Record);
    // Called directly because "help" isn't registered here; registering it would add a name to the
    // listing.
    CommandHelp(CommandArguments{0, nullptr});
    EXPECT_EQ(Messages().size(), c.messages) << c.names.size() << " names";
  }
}

TEST_F(CommandTest, RunSplitsWordsAndChecksTheCount) {
  AddProgramCommands();
  EXPECT_EQ(CommandRun("  SetScriptDebug   intro "), 1);
  EXPECT_EQ(received, (std::vector<std::string>{"intro"}));
  // The count must match exactly: with one argument registered, both none and two are refused.
  EXPECT_EQ(CommandRun("setscriptdebug"), 0);
  EXPECT_EQ(CommandRun("setscriptdebug a b"), 0);
  EXPECT_EQ(CommandRun("nosuch"), 0);
  EXPECT_EQ(CommandRun(""), 0);
  FreeCommands();
  EXPECT_EQ(CommandList(), nullptr);
  EXPECT_EQ(CommandRun("help"), 0);
}

}  // namespace
