// Damaged Lua scripts and include lines: each copy is loaded (includes resolved, compiled once)
// and its entry points run both plainly and resumably. Scripts that do not compile, raise errors
// or include what is not there are reported, and the host goes on.
#include <gtest/gtest.h>
#include <lua5.1/lua.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "console/command.h"
#include "platform/clock.h"
#include "script/script.h"
#include "tests/hostile/mutate.h"
#include "tests/support/script_fixture.h"

namespace {

class HostileScripts : public ScriptHostTest {
 protected:
  HostileScripts() : ScriptHostTest("vexel_hostile_script", false) {}
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    ScriptHostTest::Write(name, std::string(bytes.begin(), bytes.end()));
  }
};

TEST_F(HostileScripts, DamagedScriptsAndIncludesAreRunOrReported) {
  // No loops: a damaged copy must not turn into one that never ends.
  const std::vector<uint8_t> main = Bytes(
      "include helper\n"
      "Game = {}\n"
      "function main(n, d) total = Add(n, 2) .. tostring(d); CheckYield() end\n"
      "function Game.Start(a) started = a; SetCallbackOnTimer('tick', 'main', 50) end\n"
      "include helper\n");
  const std::vector<uint8_t> helper = Bytes(
      "-- shared helpers\n"
      "function Add(a, b) return (a or 0) + (b or 0) end\n"
      "include leaf\n");
  const std::vector<uint8_t> leaf = Bytes("leafValue = { 1, 2, 'three', nested = { x = 1 } }\n");
  Mutator mutator(77);
  for (int round = 0; round < 90; ++round) {
    SCOPED_TRACE(round);
    Write("main", mutator.Damage(main));
    Write("helper", round % 3 == 0 ? mutator.Damage(helper) : helper);
    Write("leaf", round % 5 == 0 ? Bytes("include main\n") : mutator.Damage(leaf));
    uint32_t size = 0;
    free(LoadScriptText("main", &size));
    ScriptInstance* instance = ScriptInstanceCreate("main");
    if (instance == nullptr) continue;
    for (int resumable = 0; resumable <= 1; ++resumable) {
      ScriptRun(instance, "main", 1.5f, nullptr, resumable, 0, LUA_NOREF);
      ScriptRun(instance, "Game.Start", 3, nullptr, resumable, 0, LUA_NOREF);
    }
    ClockAdvanceVirtual(100);
    ScriptInstanceDestroy(instance);
  }
}

}  // namespace
