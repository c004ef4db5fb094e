// The script host: one Lua state with the standard libraries, scripts read from
// metadata/luascript/<name>.lua with `include` lines pasted in place, compiled once, each run in a
// Lua thread of its own with a count hook that lets long runs yield. Beside it the registry of
// script functions: native functions with a signature of the letters l (integer), f (float) and
// s (string).
//   ScriptHostInit / ScriptHostShutdown  start-up (registers run, reloadscripts, setscriptdebug)
//   LoadScriptText                       a script's text with includes resolved
//   ScriptInstanceCreate / Destroy       one loaded script
//   ScriptRun                            runs an entry point of an instance
//   RegisterScriptFunction / FreeScriptFunctions
#pragma once

#include <cstdint>

struct lua_State;

// Argument kinds of a script function.
enum ScriptArgumentKind : int32_t {
  SCRIPT_ARGUMENT_END = 0,
  SCRIPT_ARGUMENT_INTEGER = 1,  // l
  SCRIPT_ARGUMENT_FLOAT = 2,    // f
  SCRIPT_ARGUMENT_STRING = 3,   // s
};

enum { SCRIPT_FUNCTION_MAX_ARGUMENTS = 6 };

// One converted argument, by the kind of its place in the signature.
union ScriptValue {
  int32_t integer;
  float number;
  const char* text;  // valid during the call only
};

// A native script function: count arguments, converted by the signature's kinds.
typedef void (*ScriptFunctionHandler)(int count, const ScriptValue* arguments);

struct ScriptFunction {
  char* name;
  int32_t kinds[SCRIPT_FUNCTION_MAX_ARGUMENTS];  // 0 ends the list (absent for six letters)
  ScriptFunctionHandler function;
  ScriptFunction* next;
  ScriptFunction* previous;
};

struct ScriptTimer {
  ScriptTimer* next;
  char* key;             // "timercb_<name>"
  char* functionName;
  uint32_t startMs;
  int32_t intervalMs;
  int objectRef;         // registry reference of a table, or LUA_NOREF
};

struct ScriptInstance {
  uint8_t* code;         // the dumped chunk, or the source text when it did not compile
  uint32_t codeSize;
  char* name;
  ScriptInstance* next;
  ScriptInstance* previous;
  ScriptTimer* timers;
  lua_State* thread;
  int threadRef;         // keeps the thread alive in the main state's registry
  int entryRef;          // entry function, or LUA_NOREF
  int32_t resumeArguments;
  uint8_t yieldRequest;
  uint32_t yieldDeadlineMs;
};

void ScriptHostInit();
void ScriptHostShutdown();

// The folder scripts are read from, "metadata/luascript" relative to the working directory
// (the executable's folder) unless changed; for tests.
void ScriptSetFolder(const char* folder);

// Owned text (free with free()) with includes resolved, followed by a 0 and a 0xFF byte; *size
// excludes those two. None when the script cannot be read.
char* LoadScriptText(const char* name, uint32_t* size);

ScriptInstance* ScriptInstanceCreate(const char* name);
void ScriptInstanceLoad(ScriptInstance* instance);
void ScriptInstanceDestroy(ScriptInstance* instance);
// objectRef: registry reference of a table in the main state, or LUA_NOREF for none.
void ScriptRun(ScriptInstance* instance, const char* entry, float number, void* data,
               int resumable, int debug, int objectRef);

ScriptFunction* RegisterScriptFunction(const char* name, const char* signature,
                                       ScriptFunctionHandler function);
ScriptFunction* FindScriptFunction(const char* name);  // newest first, ignoring case
void FreeScriptFunctions();

// State queries for tests and callers.
lua_State* ScriptMainState();
ScriptInstance* ScriptInstances();
ScriptInstance* ScriptDebugInstance();
ScriptFunction* ScriptFunctions();
