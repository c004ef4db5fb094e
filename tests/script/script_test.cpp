// The script host: include combining, compiling once, the run forms, the yield rule, timers,
// the script function registry and the three commands.
#include "script/script.h"

#include <gtest/gtest.h>
#include <lua5.1/lua.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "console/command.h"
#include "platform/clock.h"
#include "tests/support/script_fixture.h"

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// Runs small Lua scripts through the script host and checks what they leave behind. A test writes
// script files into the fixture's folder, creates a ScriptInstance from one by name, runs an entry
// function with ScriptRun, then reads globals of the main state through Number and Text. Since
// results travel in globals of that one state, a test that repeats a run has to clear or reset
// them first. Loader messages are caught from stderr, and cases that depend on time set or advance
// a virtual clock instead of waiting.
class ScriptTest : public ScriptHostTest {
 protected:
  ScriptTest() : ScriptHostTest("vexel_script", true) {}
  static lua_State* L() { return ScriptMainState(); }
  // Gives -1 for a global that is not a number, so -1 cannot be told from a missing value. A
  // string that reads as a number counts as one, by the rule of lua_isnumber.
  static double Number(const char* global) {
    lua_getglobal(L(), global);
    double value = lua_isnumber(L(), -1) ? lua_tonumber(L(), -1) : -1;
    lua_pop(L(), 1);
    return value;
  }
  // Copies the text before the pop, because Lua may free the string once it is off the stack.
  // Numbers come back as their text, while nil, booleans, tables and functions give "(nil)"; a
  // script must use tostring to hand over a boolean.
  static std::string Text(const char* global) {
    lua_getglobal(L(), global);
    const char* text = lua_tostring(L(), -1);
    std::string value = text != nullptr ? text : "(nil)";
    lua_pop(L(), 1);
    return value;
  }
  // Creates, runs and destroys one instance; an instance that cannot be made runs nothing.
  void RunOnce(const char* name, const char* entry, float number = 0, int resumable = 0) {
    ScriptInstance* instance = ScriptInstanceCreate(name);
    if (instance == nullptr) return;
    // LUA_NOREF as the object selects the plain call by entry name; a registry reference there
    // selects the object form that EntryForms tries.
    ScriptRun(instance, entry, number, nullptr, resumable, 0, LUA_NOREF);
    ScriptInstanceDestroy(instance);
  }
};

struct IncludeCase {
  const char* what;
  Files files;             // "main" is loaded
  bool loads;              // false: the load gives none
  // Compared only when loads is true.
  std::string expected;
  // With none given, whatever was shown on stderr goes unchecked.
  const char* message;     // part of a message that must be shown, or none
};

TEST_F(ScriptTest, IncludeCombining) {
  const std::string blanks12(12, ' ');
  // An include statement is replaced by the other script's text followed by as many blanks as the
  // statement had characters. "include util" is 12 characters, so "u=1" comes out as "u=1" and 12
  // blanks; with a trailing blank in the name it is 13. The line end stays outside the replaced
  // part. An include that cannot be resolved, or that gives an empty text, stays in place as
  // written. The NUL case passes its length, 19 bytes in and 20 out, because a plain literal would
  // be cut at the NUL.
  const IncludeCase cases[] = {
      {"nested includes are resolved first",
       {{"main", "include util\nx=1\n"}, {"util", "u=1\ninclude deep\n"}, {"deep", "d=1\n"}},
       true, "u=1\nd=1\n            \n            \nx=1\n", nullptr},
      {"indented include on a later line",
       {{"main", "x=1\r\n  include util\r\ny=2"}, {"util", "u=1"}},
       true, "x=1\r\n  u=1            \r\ny=2", nullptr},
      {"the first line starts at the first byte", {{"main", " include util\n"}, {"util", "u=1"}},
       true, " include util\n", nullptr},
      {"missing include", {{"main", "include nope\nx=1\n"}}, true, "include nope\nx=1\n",
       "nope: Could not load script"},
      {"empty include", {{"main", "include util\n"}, {"util", ""}}, true, "include util\n", nullptr},
      {"trailing blank belongs to the name",
       {{"main", "include util \n"}, {"util ", "blank=1"}, {"util", "plain=1"}},
       true, "blank=1             \n", nullptr},
      {"last line without a line end", {{"main", "x=1\ninclude util"}, {"util", "u=1"}},
       true, "x=1\ninclude util", nullptr},
      {"0xFF ends the scan", {{"main", "x=1\xFF\ninclude util\n"}, {"util", "u=1"}},
       true, "x=1\xFF\ninclude util\n", nullptr},
      {"NUL does not end a line",
       {{"main", std::string("x=1\0y\ninclude util\n", 19)}, {"util", "u"}},
       true, std::string("x=1\0y\nu            \n", 20), nullptr},
      {"a script that includes itself", {{"main", "include main\n"}}, false, "", "nested"},
      {"two scripts including each other",
       {{"main", "include a\n"}, {"a", "include b\n"}, {"b", "x=1\ninclude a\n"}}, false,
       "", "nested"},
      {"empty script", {{"main", ""}}, true, "", nullptr},
  };
  for (const IncludeCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The folder is emptied for each case, or a "util" left by an earlier one could satisfy an
    // include that is meant to be missing.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directory(folder_);
    for (const auto& file : c.files) Write(file.first, file.second);
    testing::internal::CaptureStderr();
    // A value no case can produce, so that a failed load has to write the 0 itself to pass.
    uint32_t size = 12345;
    char* text = LoadScriptText("main", &size);
    std::string messages = testing::internal::GetCapturedStderr();
    if (!c.loads) {
      EXPECT_EQ(text, nullptr);
      EXPECT_EQ(size, 0u);
    } else {
      ASSERT_NE(text, nullptr);
      // Built from the size and not from the terminator, since the text may hold a NUL of its own.
      EXPECT_EQ(std::string(text, size), c.expected);
      EXPECT_EQ(text[size], '\0');
      // Two bytes follow the text and are not counted in size: a NUL, then 0xFF, the byte that
      // ends the include scan. The cast is needed because a plain char may be signed and would
      // then compare as -1.
      EXPECT_EQ(static_cast<uint8_t>(text[size + 1]), 0xFF);
    }
    if (c.message != nullptr) {
      EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
    }
    // The caller owns the text and releases it with free; after a refused load this is
    // free(nullptr), which does nothing.
    free(text);
  }
  // Each file including the next one twice: 2^14 loads, stopped with a message.
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directory(folder_);
  Write("main", "include f0\n");
  // No file here leads back to itself, so the check for scripts including each other does not
  // apply. The work doubles at each level instead: f1 is wanted 2 times, f2 4 times and f14 16384
  // times.
  for (int i = 0; i < 14; ++i) {
    std::string next = "f" + std::to_string(i + 1);
    Write("f" + std::to_string(i), "include " + next + "\ninclude " + next + "\n");
  }
  Write("f14", "x=1\n");
  testing::internal::CaptureStderr();
  // The size pointer may be null when the caller does not need the length.
  EXPECT_EQ(LoadScriptText("main", nullptr), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("main: More than"), std::string::npos);
  // A missing script names itself in the message.
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadScriptText("absent", nullptr), nullptr);
  std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_NE(messages.find("absent"), std::string::npos);
  EXPECT_NE(messages.find("Could not load script"), std::string::npos);
}

TEST_F(ScriptTest, CompilesOnceAndKeepsTheDumpedChunk) {
  // Adding to hits makes both the number of runs and the version of the script visible: runs with
  // 2 and 3 give 5, while the text written next would leave -100.
  Write("hello", "function main(n) hits = (hits or 0) + n end\n");
  ScriptInstance* instance = ScriptInstanceCreate("hello");
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(ScriptInstances(), instance);
  ASSERT_GT(instance->codeSize, 4u);
  EXPECT_EQ(instance->code[0], 0x1B);  // a binary chunk, not the source
  Write("hello", "function main(n) hits = -100 end\n");  // not read again
  ScriptRun(instance, "main", 2, nullptr, 0, 0, LUA_NOREF);
  ScriptRun(instance, "main", 3, nullptr, 0, 0, LUA_NOREF);
  EXPECT_EQ(Number("hits"), 5);
  uint32_t before = instance->codeSize;
  Write("hello", "function main(n) hits = 0 end -- a longer text gives a longer chunk\n");
  // Reloading replaces the code inside the existing instance, so the pointer held here stays good.
  // The changed size is the sign that the new text was compiled.
  EXPECT_EQ(CommandRun("reloadscripts"), 1);
  EXPECT_NE(instance->codeSize, before);
  EXPECT_EQ(instance->code[0], 0x1B);
  ScriptInstanceDestroy(instance);
  EXPECT_EQ(ScriptInstances(), nullptr);
}

// A script that fails to compile still yields an instance, and running it must return normally.
// The inner loop has no expectations of its own: a Lua error that escaped protection would reach
// Lua's panic handler and end the process.
TEST_F(ScriptTest, BadScriptsAreReportedAndTheHostGoesOn) {
  struct Case {
    const char* what;
    std::string source;
    bool keepsSource;  // compiling failed: the source stays as the code
  };
  const Case cases[] = {
      {"does not compile", "function main(\n", true},
      {"raises an error", "function main() error('boom') end", false},
      {"raises at its top level", "error('top')", false},
      {"has no entry point", "x = 1", false},
      {"is empty", "", false},
      {"holds 0xFF and NUL", std::string("x = 1\xFF\0 y", 10), true},
      {"calls a nil value deep down", "function main() local t = nil; t.x = 1 end", false},
      {"yields outside a coroutine", "function main() coroutine.yield() end", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("bad", c.source);
    ScriptInstance* instance = ScriptInstanceCreate("bad");
    ASSERT_NE(instance, nullptr);
    // True when the code is still source text. The empty script counts as compiled, because an
    // empty text is a valid chunk and its dump begins with 0x1B.
    EXPECT_EQ(instance->code[0] != 0x1B || instance->codeSize == 0, c.keepsSource);
    // Each mode runs twice on the same instance, so the second run meets whatever state the first
    // failure left, and the resumable runs follow the failed plain ones.
    for (int resumable = 0; resumable <= 1; ++resumable) {
      ScriptRun(instance, "main", 1, nullptr, resumable, 0, LUA_NOREF);
      ScriptRun(instance, "main", 1, nullptr, resumable, 0, LUA_NOREF);
    }
    ScriptInstanceDestroy(instance);
  }
  // A sound script run on the same main state after the failures must still work.
  Write("good", "function main(n) fine = n end");
  RunOnce("good", "main", 7);
  EXPECT_EQ(Number("fine"), 7);
}

TEST_F(ScriptTest, PrecompiledFilesAreRefused) {
  // Compile a real chunk and write it as the script file.
  ASSERT_EQ(luaL_loadstring(L(), "ran = 1"), 0);
  std::string chunk;
  // lua_dump hands the chunk over in pieces, and returning 0 asks it to go on. A lambda without
  // captures can serve as the C callback, so the target string travels through ud. The function
  // stays on the stack after the dump, hence the pop that follows.
  lua_dump(L(), [](lua_State*, const void* p, size_t n, void* ud) {
    static_cast<std::string*>(ud)->append(static_cast<const char*>(p), n);
    return 0;
  }, &chunk);
  lua_pop(L(), 1);
  Write("compiled", chunk);
  Write("wrapper", "include compiled\n");  // the same bytes reached through an include
  for (const char* name : {"compiled", "wrapper"}) {
    testing::internal::CaptureStderr();
    // Refusal gives no instance at all, unlike a syntax error, which gives one that keeps its
    // source.
    EXPECT_EQ(ScriptInstanceCreate(name), nullptr) << name;
    std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("source text"), std::string::npos) << messages;
  }
  // The chunk would set ran to 1, so a nil here shows that neither route ran it.
  EXPECT_EQ(Text("ran"), "(nil)");
}

// Every way a script loads code takes source text and refuses a chunk made by string.dump with
// the script files' own message (a file with a "#!" first line too); source still loads.
TEST_F(ScriptTest, EveryLoadPathRefusesBytecode) {
  ASSERT_EQ(luaL_dostring(L(), ("package.path = '" + folder_ + "/?.lua'").c_str()), 0);
  ASSERT_EQ(luaL_loadstring(L(), "ran = 1"), 0);
  std::string chunk;
  lua_dump(L(), [](lua_State*, const void* p, size_t n, void* ud) {
    static_cast<std::string*>(ud)->append(static_cast<const char*>(p), n);
    return 0;
  }, &chunk);
  lua_pop(L(), 1);
  struct Door {
    const char* name;
    const char* call;    // Lua expression given `code` (the chunk's bytes) and `file` (a path
                         // holding them); it runs the chunk when it loads
    const char* prefix;  // the file's first bytes before the chunk
  };
  const Door doors[] = {
      {"loadstring", "assert(loadstring(code))()", ""},
      {"load", "local done = false; assert(load(function() if done then return nil end; done = true; "
               "return code end))()", ""},
      {"loadfile", "assert(loadfile(file))()", ""},
      {"loadfile after #!", "assert(loadfile(file))()", "#!/usr/bin/lua\n"},
      {"dofile", "dofile(file)", ""},
      {"require", "package.loaded.mod = nil; require('mod')", ""},
  };
  for (const Door& door : doors) {
    SCOPED_TRACE(door.name);
    for (bool bytecode : {true, false}) {
      Write("mod", door.prefix + (bytecode ? chunk : std::string("ran = 1")));
      Write("try", std::string("function main()\n"
                               "  ran = nil; refused = nil\n"
                               "  code = 'ran = 1'\n") +
                       (bytecode ? "  code = string.dump(assert(loadstring(code)))\n" : "") +
                       "  file = '" + folder_ + "/mod.lua'\n"
                       "  local ok, message = pcall(function() " + door.call + " end)\n"
                       "  refused = not ok and tostring(message) or 'no'\n"
                       "end\n");
      RunOnce("try", "main");
      if (bytecode) {
        EXPECT_EQ(Text("ran"), "(nil)");
        EXPECT_NE(Text("refused").find("Precompiled scripts are refused; the file must be source text"),
                  std::string::npos)
            << Text("refused");
      } else {
        EXPECT_EQ(Number("ran"), 1);
        EXPECT_EQ(Text("refused"), "no");
      }
    }
  }
  // What the loaders said before still holds: a missing file, a syntax error, a missing module.
  ASSERT_EQ(luaL_dostring(L(), ("a, b = loadfile('" + folder_ + "/none.lua'); "
                                "c, d = loadstring('x = ', 'chunk'); "
                                "e, f = pcall(require, 'nothere')").c_str()), 0);
  EXPECT_EQ(Text("b"), "cannot open " + folder_ + "/none.lua");
  EXPECT_NE(Text("d").find("[string \"chunk\"]:1:"), std::string::npos) << Text("d");
  EXPECT_NE(Text("f").find("no file '" + folder_ + "/nothere.lua'"), std::string::npos) << Text("f");
}

// A script reaches nothing outside the game: every function that touches the system is gone, and
// files load from the script folders only (not by an absolute path, "..", a link, standard input
// or a package.path pointed elsewhere); what scripts are meant to have still works.
TEST_F(ScriptTest, ClosedHostOffersNoWayOut) {
  const std::string outside = folder_ + "_outside";
  std::filesystem::create_directories(outside);
  {
    FILE* file = std::fopen((outside + "/evil.lua").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("escaped = 1", file);
    std::fclose(file);
  }
  std::filesystem::create_symlink(outside + "/evil.lua", folder_ + "/linked.lua");
  Write("inside", "inside = (inside or 0) + 1");
  const std::string folderName = std::filesystem::path(folder_).filename().string();
  const char* const closed[] = {
      "io", "debug", "loadlib", "os.execute", "os.remove", "os.rename", "os.exit", "os.getenv",
      "os.tmpname", "os.setlocale", "package.loadlib", "package.cpath", "package.loaders[3]",
      "package.loaders[4]", "require('os').execute", "require('io')", "require('debug')",
      "package.loaded.io", "package.loaded.debug",
  };
  for (const char* name : closed) {
    SCOPED_TRACE(name);
    const std::string probe = std::string("local ok, kind = pcall(function() return type(") +
                              name + ") end); result = ok and kind or 'refused'";
    ASSERT_EQ(luaL_dostring(L(), probe.c_str()), 0);
    EXPECT_TRUE(Text("result") == "nil" || Text("result") == "refused") << Text("result");
  }
  struct Door {
    const char* what;
    std::string call;
  };
  const Door doors[] = {
      {"dofile by absolute path", "dofile('" + outside + "/evil.lua')"},
      {"loadfile by absolute path", "assert(loadfile('" + outside + "/evil.lua'))()"},
      {"dofile through ..", "dofile('" + folder_ + "/../" + folderName + "_outside/evil.lua')"},
      {"dofile through a link", "dofile('" + folder_ + "/linked.lua')"},
      {"dofile of standard input", "dofile()"},
      {"loadfile of standard input", "assert(loadfile())()"},
      {"require elsewhere", "package.path = '" + outside + "/?.lua'; require('evil')"},
  };
  for (const Door& door : doors) {
    SCOPED_TRACE(door.what);
    ASSERT_EQ(luaL_dostring(L(), ("escaped = nil; local ok = pcall(function() " + door.call +
                                  " end); done = tostring(ok)").c_str()), 0);
    EXPECT_EQ(Text("escaped"), "(nil)");
    EXPECT_EQ(Text("done"), "false");
  }
  // What scripts may use.
  ASSERT_EQ(luaL_dostring(L(), ("package.path = '" + folder_ + "/?.lua'; require('inside'); "
                                "dofile('" + folder_ + "/inside.lua'); "
                                "t = type(os.time()) .. type(os.clock()) .. type(os.date('%Y')) .. "
                                "type(string.format) .. type(table.insert) .. type(math.floor) .. "
                                "type(coroutine.wrap) .. type(loadstring) .. type(pcall)").c_str()),
            0);
  EXPECT_EQ(Number("inside"), 2);
  EXPECT_EQ(Text("t"), "numbernumberstringfunctionfunctionfunctionfunctionfunctionfunction");
  std::filesystem::remove_all(outside);
}

TEST_F(ScriptTest, EntryForms) {
  Write("forms",
        "calls = 0\n"
        "function main(n, d) calls = calls + 1; mainN = n; mainData = type(d) end\n"
        "function other() otherRan = 1 end\n"
        "Game = {}\n"
        "function Game.Start(a, b) startA = a; startB = type(b) end\n"
        "function Game:Method(a) methodSelf = type(self) end\n");
  ScriptInstance* instance = ScriptInstanceCreate("forms");
  ASSERT_NE(instance, nullptr);
  int data = 0;
  // This first run fixes main as the entry for later plain runs. 1.5 and 2.5 are exact as floats,
  // so they can be compared for equality after the way through Lua.
  ScriptRun(instance, "main", 1.5f, &data, 0, 0, LUA_NOREF);
  // The entry function is the one taken on the first run, whatever a later run names.
  ScriptRun(instance, "other", 2.5f, &data, 0, 0, LUA_NOREF);
  EXPECT_EQ(Number("calls"), 2);
  EXPECT_EQ(Number("mainN"), 2.5);
  EXPECT_EQ(Text("mainData"), "userdata");
  EXPECT_EQ(Text("otherRan"), "(nil)");
  // T:m calls the field m of the global table T with the number and data, no self.
  ScriptRun(instance, "Game:Start", 4, &data, 0, 0, LUA_NOREF);
  EXPECT_EQ(Number("startA"), 4);
  EXPECT_EQ(Text("startB"), "userdata");
  // Method is declared with a colon, so its hidden first parameter is self. No table is passed, so
  // the number 4 lands there.
  ScriptRun(instance, "Game:Method", 4, &data, 0, 0, LUA_NOREF);
  EXPECT_EQ(Text("methodSelf"), "number");
  ScriptRun(instance, "Game:Missing", 4, nullptr, 0, 0, LUA_NOREF);   // nothing is called
  ScriptRun(instance, "NoTable:Start", 4, nullptr, 0, 0, LUA_NOREF);  // nor here

  // The object form: the entry in the __index table of the object's metatable.
  ASSERT_EQ(luaL_dostring(L(), "Obj = setmetatable({}, {__index = {"
                               "Update = function(self, n, d) self.seen = n end}})"), 0);
  lua_getglobal(L(), "Obj");
  // luaL_ref pops the object and returns its registry key. The test owns that reference: it uses
  // it for two runs and releases it itself.
  int object = luaL_ref(L(), LUA_REGISTRYINDEX);
  // Obj has no Update field of its own. The function receives the object, 6 and the data, and
  // stores seen in Obj.
  ScriptRun(instance, "Update", 6, nullptr, 0, 0, object);
  ScriptRun(instance, "Missing", 6, nullptr, 0, 0, object);
  // Number reads globals only, so the field is copied into one.
  ASSERT_EQ(luaL_dostring(L(), "objSeen = Obj.seen"), 0);
  EXPECT_EQ(Number("objSeen"), 6);
  // Still the two plain runs: neither the table form nor the object form fell back to main.
  EXPECT_EQ(Number("calls"), 2);
  luaL_unref(L(), LUA_REGISTRYINDEX, object);
  ScriptInstanceDestroy(instance);
}

// A script gives way only in CheckYield, and only when the run is resumable, its entry is main and
// the time is up. If one of these is lacking, the loop must go through all 20000 rounds in a
// single run.
TEST_F(ScriptTest, CheckYieldInResumableMode) {
  Write("loop",
        "count = 0\n"
        "function main(n) for i = 1, 20000 do count = count + 1; CheckYield() end done = n end\n"
        "other = main\n");
  struct Case {
    const char* what;
    uint32_t clockMs;
    const char* entry;
    int resumable;
    bool yields;
  };
  const Case cases[] = {
      {"resumable after the deadline", 1000, "main", 1, true},
      {"resumable entry is only main", 1000, "other", 1, false},
      {"not resumable", 1000, "main", 0, false},
      {"before the deadline", 0, "main", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the case before left, so that an old count or done cannot pass for a new result.
    ASSERT_EQ(luaL_dostring(L(), "count = nil; done = nil; main = nil"), 0);
    ClockUseVirtual(c.clockMs);
    ScriptInstance* instance = ScriptInstanceCreate("loop");
    ASSERT_NE(instance, nullptr);
    ScriptRun(instance, c.entry, 9, nullptr, c.resumable, 0, LUA_NOREF);
    if (!c.yields) {
      EXPECT_EQ(Number("count"), 20000);
      EXPECT_EQ(Number("done"), 9);
    } else {
      // The exact round depends on when the hook fires, so only the bounds are checked and the
      // value is kept for the next comparison.
      double first = Number("count");
      EXPECT_GT(first, 0);
      EXPECT_LT(first, 20000);  // yielded once the hook had set the request
      EXPECT_EQ(Text("done"), "(nil)");
      EXPECT_EQ(instance->yieldRequest, 1);
      EXPECT_EQ(instance->resumeArguments, 0);
      // The request stays set: every later run resumes and yields at the next check.
      ScriptRun(instance, "main", 9, nullptr, 1, 0, LUA_NOREF);
      // The coroutine continues behind its last CheckYield, adds one and yields at the next check,
      // so each resume is worth exactly one round.
      EXPECT_EQ(Number("count"), first + 1);
      // A plain call meanwhile runs on a thread of its own and does not disturb the coroutine.
      ScriptRun(instance, "main", 3, nullptr, 0, 0, LUA_NOREF);
      EXPECT_EQ(Number("done"), 3);
      // The plain call moved the shared count on, so it is set to 0 to make the next resume
      // readable: one round, count 1.
      ASSERT_EQ(luaL_dostring(L(), "count = 0; done = nil"), 0);
      ScriptRun(instance, "main", 9, nullptr, 1, 0, LUA_NOREF);
      EXPECT_EQ(Number("count"), 1);
    }
    // In the yielding case the coroutine is still suspended inside its loop when the instance
    // goes.
    ScriptInstanceDestroy(instance);
  }
}

// Names are matched without regard to case, so 'Tick' and 'TICK' share one record. Setting it
// again replaces the function name and the interval, while the key, the start time and the object
// reference stay as first made.
TEST_F(ScriptTest, SetCallbackOnTimerKeepsOneRecordPerName) {
  Write("timers",
        "Cb = {}\n"
        "function Cb.first() SetCallbackOnTimer('Tick', 100.9) end\n"
        "function Cb.second() SetCallbackOnTimer('TICK', 250, {}) end\n"
        "function Cb.third() SetCallbackOnTimer('Other', 5, {}) end\n"
        "function Cb.bad() SetCallbackOnTimer() end\n");
  ScriptInstance* instance = ScriptInstanceCreate("timers");
  ASSERT_NE(instance, nullptr);
  ScriptRun(instance, "Cb:first", 0, nullptr, 0, 0, LUA_NOREF);
  // Moves the clock so that a restarted timer would show 1050 instead of 1000.
  ClockAdvanceVirtual(50);
  ScriptRun(instance, "Cb:second", 0, nullptr, 0, 0, LUA_NOREF);
  ScriptRun(instance, "Cb:bad", 0, nullptr, 0, 0, LUA_NOREF);  // a Lua error, reported
  ScriptTimer* timer = instance->timers;
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->next, nullptr);
  EXPECT_STREQ(timer->key, "timercb_Tick");
  EXPECT_STREQ(timer->functionName, "TICK");
  EXPECT_EQ(timer->intervalMs, 250);
  EXPECT_EQ(timer->startMs, 1000u);
  EXPECT_EQ(timer->objectRef, LUA_NOREF);
  ScriptRun(instance, "Cb:third", 0, nullptr, 0, 0, LUA_NOREF);
  // A new name gets a new record at the head of the list, starting at 1000 + 50 = 1050 and holding
  // a reference to the table it was given.
  ASSERT_NE(instance->timers, timer);
  EXPECT_STREQ(instance->timers->key, "timercb_Other");
  EXPECT_EQ(instance->timers->startMs, 1050u);
  EXPECT_NE(instance->timers->objectRef, LUA_NOREF);
  ScriptInstanceDestroy(instance);
}

// Filled by RecordCall, which has no other way to hand its lines to the test.
std::vector<std::string> calls;
// The values carry no type of their own, so the kinds are looked up from the registration to know
// which member to read. Only the newest "Mixed" is found, which has to be the one being called.
void RecordCall(int count, const ScriptValue* values) {
  std::string line;
  ScriptFunction* f = FindScriptFunction("Mixed");
  for (int i = 0; i < count; ++i) {
    if (i > 0) line += ",";
    int32_t kind = f->kinds[i];
    if (kind == SCRIPT_ARGUMENT_INTEGER) line += std::to_string(values[i].integer);
    if (kind == SCRIPT_ARGUMENT_FLOAT) line += std::to_string(values[i].number);
    if (kind == SCRIPT_ARGUMENT_STRING) line += values[i].text;
  }
  calls.push_back(line);
}

TEST_F(ScriptTest, ScriptFunctionSignatures) {
  struct Case {
    const char* signature;
    std::vector<int32_t> kinds;  // all six places
  };
  // Letters map to l = 1, f = 2 and s = 3, and the first 0 ends the list. With six letters there
  // is no closing 0, so a reader must also stop at six; the eight letters of "lllllllf" are cut
  // there.
  const Case cases[] = {
      {"ssflf", {3, 3, 2, 1, 2, 0}},
      {"", {0, 0, 0, 0, 0, 0}},
      {"llllll", {1, 1, 1, 1, 1, 1}},  // six letters: no 0 kind
      {"lllllllf", {1, 1, 1, 1, 1, 1}},
      {"lxs", {1, 0, 3, 0, 0, 0}},     // an unknown letter ends the list as well
  };
  for (const Case& c : cases) {
    // Registering a name again adds a new record at the head instead of failing.
    ScriptFunction* f = RegisterScriptFunction("Sig", c.signature, nullptr);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ScriptFunctions(), f);
    EXPECT_EQ(std::vector<int32_t>(f->kinds, f->kinds + 6), c.kinds) << c.signature;
  }
  // Callable from scripts, arguments converted by kind; the newest registration wins.
  RegisterScriptFunction("Mixed", "s", RecordCall);
  RegisterScriptFunction("Mixed", "lfs", RecordCall);
  calls.clear();
  Write("caller", "function main() Mixed(2.9, 0.5, 12) Mixed(-1) end");
  RunOnce("caller", "main");
  // 2.9 is cut to 2, and the number 12 is passed as text. The signature and not the call decides
  // the count: Mixed(-1) still delivers three values, with 0 and an empty text for the missing
  // ones.
  EXPECT_EQ(calls, (std::vector<std::string>{"2,0.500000,12", "-1,0.000000,"}));
  FreeScriptFunctions();
  EXPECT_EQ(ScriptFunctions(), nullptr);
  // pcall gives false for a value that cannot be called. tostring is needed because Text cannot
  // read a boolean.
  Write("caller2", "function main() ok = tostring(pcall(Mixed)) end");
  RunOnce("caller2", "main");
  EXPECT_EQ(Text("ok"), "false");  // no longer a function
}

TEST_F(ScriptTest, HostSetUpAndCommands) {
  EXPECT_EQ(Text("LUA_PATH"), "data/scripts/?.lua");
  ASSERT_EQ(luaL_dostring(L(), "packagePath = package.path; hasLoadlib = type(loadlib);"
                               "hasCoroutines = type(coroutine.resume)"), 0);
  EXPECT_EQ(Text("packagePath"), "data/scripts/?.lua");
  EXPECT_EQ(Text("hasLoadlib"), "nil");
  EXPECT_EQ(Text("hasCoroutines"), "function");
  ConsoleCommand* head = CommandList();
  ASSERT_NE(head, nullptr);
  EXPECT_STREQ(head->name, "setscriptdebug");
  EXPECT_STREQ(head->next->name, "reloadscripts");
  EXPECT_STREQ(head->next->next->name, "run");

  Write("hello", "function main(n, d) got = n; gotData = type(d) end");
  EXPECT_EQ(CommandRun("run hello main 2.5 text 0"), 1);
  EXPECT_EQ(Number("got"), 2.5);
  EXPECT_EQ(Text("gotData"), "userdata");
  EXPECT_EQ(ScriptInstances(), nullptr);  // destroyed after its one run
  testing::internal::CaptureStderr();
  EXPECT_EQ(CommandRun("run nosuch main 1 x 0"), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Could not load script"),
            std::string::npos);

  ScriptInstance* instance = ScriptInstanceCreate("hello");
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(CommandRun("setscriptdebug HELLO"), 1);
  EXPECT_EQ(ScriptDebugInstance(), instance);
  EXPECT_EQ(CommandRun("setscriptdebug nosuch"), 1);
  EXPECT_EQ(ScriptDebugInstance(), nullptr);
  EXPECT_EQ(CommandRun("setscriptdebug hello"), 1);
  ScriptInstanceDestroy(instance);
  EXPECT_EQ(ScriptDebugInstance(), nullptr);
}

}  // namespace
