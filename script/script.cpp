// The Lua script host and the script function registry. Depends on: Lua 5.1 (the state, loading,
// dumping, calls, threads, hooks), console/command (its three commands), platform/log (messages),
// platform/clock (the yield deadline).
//
// The scripts and this host were written for the Lua 5.0 embedding interface; each place that
// Lua 5.1 does differently carries a NOTE (5.1).
#include "script/script.h"

#include <lua5.1/lua.hpp>

#include <cstdint>   // INT32_MAX
#include <cstdio>    // snprintf
#include <cstdlib>   // malloc, free, atof, atoi
#include <cstring>   // memcpy, memset, strlen, strchr
#include <strings.h> // strcasecmp
#include <string>
#include <vector>

#include "console/command.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/log.h"

namespace {

const char* const kRequirePath = "data/scripts/?.lua";
const char* const kRequireFolder = "data/scripts";
const int kHookInstructions = 2000;
const int kCollectThresholdKb = 100;
// NOTE: an include chain deeper than this (a script that includes itself, directly or through
// others) stops the whole load with a message instead of recursing until memory runs out.
const int kIncludeDepthLimit = 32;
// NOTE: likewise a script tree that pastes the same files again and again (each including the
// next twice, say) grows exponentially; one load stops past these many files or bytes.
const int kIncludeLoadLimit = 4096;
const uint32_t kCombinedSizeLimit = 16u << 20;
const uint8_t kScanEnd = 0xFF;
const uint8_t kPrecompiledMark = 0x1B;  // first byte of every Lua binary chunk
const char* const kPrecompiledRefused =
    "Precompiled scripts are refused; the file must be source text";

struct ScriptHostState {
  lua_State* main;
  ScriptInstance* instances;
  ScriptInstance* current;
  int32_t resumable;
  ScriptInstance* debugInstance;
  int32_t debugChanged;
  ScriptFunction* functions;
  std::string folder = "metadata/luascript";
  int includeDepth;
  int includeLoads;
  std::string includeAbort;  // why the load in progress stopped, when it did
};

ScriptHostState hostState;

// A message box captioned with the script's name.
void ScriptMessage(const char* text, const char* caption) { MessageBoxShow(caption, text); }

// A Lua number truncated towards zero into 32 bits; out of range saturates, NaN gives 0.
int32_t TruncateToInt32(lua_Number value) {
  if (!(value == value)) return 0;
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(value);
}

std::string ScriptPath(const char* name) { return hostState.folder + "/" + name + ".lua"; }

// Reads a file into a buffer two bytes longer than the file, ending in 0 and 0xFF.
char* ReadScriptFile(const std::string& path, uint32_t* size) {
  *size = 0;
  std::vector<uint8_t> bytes;
  if (!FileReadAll(path.c_str(), bytes, kCombinedSizeLimit)) return nullptr;
  char* text = static_cast<char*>(malloc(bytes.size() + 2));
  if (text == nullptr) return nullptr;
  if (!bytes.empty()) memcpy(text, bytes.data(), bytes.size());  // an empty file has no data
  text[bytes.size()] = '\0';
  text[bytes.size() + 1] = static_cast<char>(kScanEnd);
  *size = static_cast<uint32_t>(bytes.size());
  return text;
}

bool IsLineEnd(uint8_t c) { return c == '\r' || c == '\n'; }

bool LineStartsWithInclude(const uint8_t* line) {
  static const char kWord[] = "include ";
  // Byte by byte: the 0 and 0xFF terminators stop the comparison before the buffer ends.
  for (int i = 0; kWord[i] != '\0'; ++i) {
    if (line[i] != static_cast<uint8_t>(kWord[i])) return false;
  }
  return true;
}

char* LoadScriptTextAt(const char* name, uint32_t* sizeOut);

// Resolves the include lines of text (size bytes plus the two terminators). Returns the final
// buffer (text itself or a replacement; text is freed when replaced) and its size, or none when
// the include chain went too deep.
char* ResolveIncludes(char* text, uint32_t* size) {
  uint8_t* line = reinterpret_cast<uint8_t*>(text);
  for (;;) {
    if (*line == kScanEnd) break;
    // A line counts only when a line end follows it; 0xFF ends the scan.
    uint8_t* end = line;
    while (*end != kScanEnd && !IsLineEnd(*end)) ++end;
    if (*end == kScanEnd) break;
    if (LineStartsWithInclude(line)) {
      // The rest of the line is the name, trailing blanks included.
      std::string included(reinterpret_cast<char*>(line) + 8, end - (line + 8));
      uint32_t includedSize = 0;
      char* includedText = nullptr;
      if (included.find('\0') == std::string::npos) {
        includedText = LoadScriptTextAt(included.c_str(), &includedSize);
      } else {
        ScriptMessage("Could not load script", included.c_str());
      }
      if (!hostState.includeAbort.empty()) {
        free(includedText);
        free(text);
        return nullptr;
      }
      if (includedText != nullptr && includedSize >= 1 &&
          includedSize > kCombinedSizeLimit - *size) {
        hostState.includeAbort = "The combined script is larger than " +
                                 std::to_string(kCombinedSizeLimit >> 20) + " MB";
        free(includedText);
        free(text);
        return nullptr;
      }
      if (includedText != nullptr && includedSize >= 1) {
        size_t before = line - reinterpret_cast<uint8_t*>(text);
        size_t rest = *size - before;
        char* combined = static_cast<char*>(malloc(static_cast<size_t>(*size) + includedSize + 2));
        if (combined == nullptr) {
          ErrorBox("Cannot allocate memory for combining scripts");
          free(includedText);
          // Keep the text as it is; the include line stays unresolved.
        } else {
          memset(line, ' ', end - line);  // the include line becomes blanks
          memcpy(combined, text, before);
          memcpy(combined + before, includedText, includedSize);
          memcpy(combined + before + includedSize, text + before, rest);
          *size += includedSize;
          combined[*size] = '\0';
          combined[*size + 1] = static_cast<char>(kScanEnd);
          free(text);
          free(includedText);
          text = combined;
          // NOTE: the scan starts again at the beginning of the combined text.
          line = reinterpret_cast<uint8_t*>(text);
          continue;
        }
      } else {
        free(includedText);
      }
    }
    // Step over every line end and blank that follows the line.
    line = end;
    while (*line == '\r' || *line == '\n' || *line == ' ') ++line;
  }
  return text;
}

char* LoadScriptTextAt(const char* name, uint32_t* sizeOut) {
  if (hostState.includeDepth >= kIncludeDepthLimit) {
    hostState.includeAbort = "Includes nested more than " + std::to_string(kIncludeDepthLimit) +
                             " deep (a script that includes itself?)";
    return nullptr;
  }
  if (++hostState.includeLoads > kIncludeLoadLimit) {
    hostState.includeAbort =
        "More than " + std::to_string(kIncludeLoadLimit) + " script files in one load";
    return nullptr;
  }
  uint32_t size = 0;
  char* text = ReadScriptFile(ScriptPath(name), &size);
  if (text == nullptr) {
    ScriptMessage("Could not load script", name);
    return nullptr;
  }
  ++hostState.includeDepth;
  text = ResolveIncludes(text, &size);
  --hostState.includeDepth;
  if (text == nullptr) return nullptr;
  *sizeOut = size;
  return text;
}

// NOTE (5.1): a lua_dump writer returns 0 to go on; any other value stops the dump.
int CountingWriter(lua_State*, const void*, size_t size, void* data) {
  *static_cast<size_t*>(data) += size;
  return 0;
}

struct CopyTarget {
  uint8_t* buffer;
  size_t capacity;
  size_t used;
};

int CopyingWriter(lua_State*, const void* bytes, size_t size, void* data) {
  CopyTarget* target = static_cast<CopyTarget*>(data);
  if (size > target->capacity - target->used) return 1;
  memcpy(target->buffer + target->used, bytes, size);
  target->used += size;
  return 0;
}

void ReportLuaError(lua_State* L, const char* what, const char* name) {
  const char* message = lua_tostring(L, -1);
  DebugLog("Script %s: %s error: %s", name != nullptr ? name : "", what,
           message != nullptr ? message : "(no message)");
  lua_pop(L, 1);
}

// NOTE (5.1): there is no lua_dobuffer; load, then a protected call, reporting either error the
// way lua_dobuffer did (to the developer output).
void ScriptDoBuffer(lua_State* L, const uint8_t* code, size_t size, const char* name) {
  if (luaL_loadbuffer(L, reinterpret_cast<const char*>(code), size, name) != 0) {
    ReportLuaError(L, "compile", name);
    return;
  }
  if (lua_pcall(L, 0, 0, 0) != 0) ReportLuaError(L, "run", name);
}

// ---- loading source text only -------------------------------------------------------------
// NOTE: Lua 5.1 runs any chunk that starts with the bytecode signature without verifying it, and
// a crafted chunk can crash the interpreter or worse. Every way a script can load code (the
// script files, loadstring, load, loadfile, dofile and require) takes source text only.

bool IsPrecompiled(const char* bytes, size_t size) {
  return size > 0 && static_cast<uint8_t>(bytes[0]) == kPrecompiledMark;
}

// luaL_loadbuffer for source text; a precompiled chunk leaves the refusal on the stack.
int LoadSourceBuffer(lua_State* L, const char* bytes, size_t size, const char* chunkName) {
  if (IsPrecompiled(bytes, size)) {
    lua_pushstring(L, kPrecompiledRefused);
    return LUA_ERRSYNTAX;
  }
  return luaL_loadbuffer(L, bytes, size, chunkName);
}

// ---- the closed host ----------------------------------------------------------------------
// NOTE: scripts get what a game's scripts need and nothing that reaches the system: no io, no
// debug, no C modules (loadlib, package.loadlib, the C searchers), of os only time, clock and
// date; code is loaded from source text, from memory or from files of the script folders only
// (the host's script folder and data/scripts of the game folder, links resolved).

// The resolved path of a file a script may load, or "" with the reason on the Lua stack.
std::string ScriptFileAllowed(lua_State* L, const char* path) {
  if (path == nullptr) {
    lua_pushliteral(L, "scripts cannot load from standard input");
    return std::string();
  }
  char* real = realpath(FilePath(path).c_str(), nullptr);
  if (real == nullptr) {
    lua_pushfstring(L, "cannot open %s", path);
    return std::string();
  }
  std::string resolved = real;
  free(real);
  for (const std::string& folder : {hostState.folder, std::string(kRequireFolder)}) {
    char* root = realpath(FilePath(folder.c_str()).c_str(), nullptr);
    if (root == nullptr) continue;
    std::string prefix = std::string(root) + "/";
    free(root);
    if (resolved.compare(0, prefix.size(), prefix) == 0) return resolved;
  }
  lua_pushfstring(L, "%s is outside the script folders; scripts load no other files", path);
  return std::string();
}

// luaL_loadfile for source text in the script folders. The file is read once, so what is
// checked is what is loaded. A first line starting with '#' is left out but still counted.
int LoadSourceFile(lua_State* L, const char* path) {
  std::vector<uint8_t> bytes;
  const std::string allowed = ScriptFileAllowed(L, path);
  if (allowed.empty()) return LUA_ERRFILE;
  if (!FileReadAll(allowed.c_str(), bytes, kCombinedSizeLimit)) {
    lua_pushfstring(L, "cannot open %s", path);
    return LUA_ERRFILE;
  }
  std::string chunkName = std::string("@") + path;
  std::string text(bytes.begin(), bytes.end());
  if (!text.empty() && text[0] == '#') {
    size_t end = text.find('\n');
    text = end == std::string::npos ? std::string() : text.substr(end + 1);
    if (IsPrecompiled(text.data(), text.size())) {
      lua_pushstring(L, kPrecompiledRefused);
      return LUA_ERRSYNTAX;
    }
    text.insert(0, "\n");
  }
  return LoadSourceBuffer(L, text.data(), text.size(), chunkName.c_str());
}

// The results of a load function: the chunk, or nil and the message.
int LoadResults(lua_State* L, int status) {
  if (status == 0) return 1;
  lua_pushnil(L);
  lua_insert(L, -2);
  return 2;
}

int LuaLoadString(lua_State* L) {
  size_t size;
  const char* text = luaL_checklstring(L, 1, &size);
  const char* chunkName = luaL_optstring(L, 2, text);
  return LoadResults(L, LoadSourceBuffer(L, text, size, chunkName));
}

// load(reader [, chunkname]): the pieces are gathered first (on the Lua stack), then checked.
int LuaLoad(lua_State* L) {
  luaL_checktype(L, 1, LUA_TFUNCTION);
  const char* chunkName = luaL_optstring(L, 2, "=(load)");
  lua_settop(L, 2);
  lua_pushliteral(L, "");  // slot 3: the text so far
  for (;;) {
    lua_pushvalue(L, 1);
    if (lua_pcall(L, 0, 1, 0) != 0) return LoadResults(L, LUA_ERRSYNTAX);
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      break;
    }
    if (!lua_isstring(L, -1)) {
      lua_pop(L, 1);
      lua_pushliteral(L, "reader function must return a string");
      return LoadResults(L, LUA_ERRSYNTAX);
    }
    if (lua_objlen(L, -1) == 0) {
      lua_pop(L, 1);
      break;
    }
    lua_concat(L, 2);
  }
  size_t size;
  const char* text = lua_tolstring(L, 3, &size);
  return LoadResults(L, LoadSourceBuffer(L, text, size, chunkName));
}

int LuaLoadFile(lua_State* L) {
  const char* path = luaL_optstring(L, 1, nullptr);
  return LoadResults(L, LoadSourceFile(L, path));
}

int LuaDoFile(lua_State* L) {
  const char* path = luaL_optstring(L, 1, nullptr);
  int base = lua_gettop(L);
  if (LoadSourceFile(L, path) != 0) return lua_error(L);
  lua_call(L, 0, LUA_MULTRET);
  return lua_gettop(L) - base;
}

// The Lua-file searcher of require, over package.path (the package table is the upvalue).
int LuaSearchSource(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  lua_getfield(L, lua_upvalueindex(1), "path");
  const char* path = lua_tostring(L, -1);
  if (path == nullptr) return luaL_error(L, "'package.path' must be a string");
  name = luaL_gsub(L, name, ".", "/");
  lua_pushliteral(L, "");  // what was tried
  for (const char* at = path; *at != '\0';) {
    while (*at == ';') ++at;
    if (*at == '\0') break;
    const char* end = std::strchr(at, ';');
    if (end == nullptr) end = at + std::strlen(at);
    lua_pushlstring(L, at, static_cast<size_t>(end - at));
    const char* file = luaL_gsub(L, lua_tostring(L, -1), "?", name);
    lua_remove(L, -2);
    at = end;
    // NOTE: a place outside the script folders is passed over like a missing file.
    if (ScriptFileAllowed(L, file).empty()) {
      lua_pop(L, 1);
      lua_pushfstring(L, "\n\tno file '%s'", file);
      lua_remove(L, -2);
      lua_concat(L, 2);
      continue;
    }
    if (LoadSourceFile(L, file) != 0) {
      return luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", lua_tostring(L, 1),
                        file, lua_tostring(L, -1));
    }
    return 1;
  }
  return 1;  // the list of files tried
}

// Sets t[name] = nil for the table at the top of the stack.
void ClearField(lua_State* L, const char* name) {
  lua_pushnil(L);
  lua_setfield(L, -2, name);
}

// NOTE (5.1): each library opened alone, in place of luaL_openlibs (which opens io and debug as
// well): base (with coroutines), package (require), table, string, math and os, then os and
// package cut down to what is safe.
void OpenClosedLibraries(lua_State* L) {
  const lua_CFunction openers[] = {luaopen_base, luaopen_package, luaopen_table,
                                   luaopen_string, luaopen_math, luaopen_os};
  for (lua_CFunction open : openers) {
    lua_pushcfunction(L, open);
    lua_call(L, 0, 0);
  }
  lua_getglobal(L, "os");
  lua_newtable(L);
  for (const char* kept : {"time", "clock", "date"}) {
    lua_getfield(L, -2, kept);
    lua_setfield(L, -2, kept);
  }
  lua_setglobal(L, "os");
  lua_pop(L, 1);
  // require("os") gives the same cut-down table.
  lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
  lua_getglobal(L, "os");
  lua_setfield(L, -2, "os");
  lua_pop(L, 1);
  lua_getglobal(L, "package");
  ClearField(L, "loadlib");
  ClearField(L, "cpath");
  lua_getfield(L, -1, "loaders");
  if (lua_istable(L, -1)) {
    // 1 is preload, 2 the Lua-file searcher (replaced below), 3 and 4 search C modules.
    for (int slot : {4, 3}) {
      lua_pushnil(L);
      lua_rawseti(L, -2, slot);
    }
  }
  lua_pop(L, 2);
}

void InstallSourceOnlyLoaders(lua_State* L) {
  lua_register(L, "loadstring", LuaLoadString);
  lua_register(L, "load", LuaLoad);
  lua_register(L, "loadfile", LuaLoadFile);
  lua_register(L, "dofile", LuaDoFile);
  lua_getglobal(L, "package");
  if (lua_istable(L, -1)) {
    lua_getfield(L, -1, "loaders");
    if (lua_istable(L, -1)) {
      lua_pushvalue(L, -2);
      lua_pushcclosure(L, LuaSearchSource, 1);
      lua_rawseti(L, -2, 2);  // the Lua-file searcher; 1 is preload, 3 and 4 search C modules
    }
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
}

// NOTE (5.1): lua_setgcthreshold(L, 100) is gone. Setting the 5.0 threshold to 100 KB collected
// at once whenever more was in use; lua_gc does the same here.
void ScriptCollectThreshold(lua_State* L) {
  if (lua_gc(L, LUA_GCCOUNT, 0) >= kCollectThresholdKb) lua_gc(L, LUA_GCCOLLECT, 0);
}

void YieldHook(lua_State*, lua_Debug*) {
  ScriptInstance* instance = hostState.current;
  if (instance == nullptr) return;
  uint32_t now = ClockNowMs();
  if (!(instance->yieldDeadlineMs < now)) return;
  instance->yieldDeadlineMs = now + 1;
  instance->yieldRequest = 1;
}

// The yield rule of every script-facing function.
int ApplyYieldRule(lua_State* L) {
  ScriptInstance* instance = hostState.current;
  if (hostState.resumable && instance != nullptr && instance->yieldRequest) {
    instance->resumeArguments = 0;
    return lua_yield(L, 0);
  }
  return 0;
}

int LuaLogMessage(lua_State* L) {
  const char* text = lua_tostring(L, 1);
  DebugLog("%s", text != nullptr ? text : "");
  return ApplyYieldRule(L);
}

int LuaLogError(lua_State* L) {
  const char* text = lua_tostring(L, 1);
  ErrorBox(text != nullptr ? text : "");
  return ApplyYieldRule(L);
}

int LuaCheckYield(lua_State* L) { return ApplyYieldRule(L); }

int LuaSetCallbackOnTimer(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  int32_t interval = TruncateToInt32(lua_tonumber(L, 2));
  ScriptInstance* instance = hostState.current;
  if (instance == nullptr) return ApplyYieldRule(L);
  std::string key = std::string("timercb_") + name;
  ScriptTimer* found = nullptr;
  for (ScriptTimer* timer = instance->timers; timer != nullptr; timer = timer->next) {
    if (strcasecmp(timer->key, key.c_str()) == 0) {
      found = timer;
      break;
    }
  }
  if (found != nullptr) {
    // The first start time and object stay.
    char* copy = strdup(name);
    if (copy != nullptr) {
      free(found->functionName);
      found->functionName = copy;
    }
    found->intervalMs = interval;
  } else {
    ScriptTimer* timer = static_cast<ScriptTimer*>(calloc(1, sizeof(ScriptTimer)));
    if (timer != nullptr) {
      timer->key = strdup(key.c_str());
      timer->functionName = strdup(name);
      timer->startMs = ClockNowMs();
      timer->intervalMs = interval;
      timer->objectRef = LUA_NOREF;
      if (lua_istable(L, 3)) {
        lua_pushvalue(L, 3);
        timer->objectRef = luaL_ref(L, LUA_REGISTRYINDEX);
      }
      timer->next = instance->timers;
      instance->timers = timer;
    }
  }
  lua_settop(L, 0);
  return ApplyYieldRule(L);
}

// Calls a registered script function from Lua, converting the arguments by its kinds.
int LuaCallScriptFunction(lua_State* L) {
  const char* name = lua_tostring(L, lua_upvalueindex(1));
  ScriptFunction* function = FindScriptFunction(name);
  if (function == nullptr || function->function == nullptr) return 0;
  ScriptValue values[SCRIPT_FUNCTION_MAX_ARGUMENTS];
  int count = 0;
  for (; count < SCRIPT_FUNCTION_MAX_ARGUMENTS; ++count) {
    int32_t kind = function->kinds[count];
    if (kind == SCRIPT_ARGUMENT_END) break;
    int index = count + 1;
    if (kind == SCRIPT_ARGUMENT_INTEGER) {
      values[count].integer = TruncateToInt32(lua_tonumber(L, index));
    } else if (kind == SCRIPT_ARGUMENT_FLOAT) {
      values[count].number = static_cast<float>(lua_tonumber(L, index));
    } else {
      const char* text = lua_tostring(L, index);
      values[count].text = text != nullptr ? text : "";
    }
  }
  function->function(count, values);
  return 0;
}

// __index of the globals: a name that is no global but a registered script function gives a
// function that calls it.
int LuaGlobalsIndex(lua_State* L) {
  if (lua_type(L, 2) != LUA_TSTRING || FindScriptFunction(lua_tostring(L, 2)) == nullptr) {
    return 0;
  }
  lua_pushvalue(L, 2);
  lua_pushcclosure(L, LuaCallScriptFunction, 1);
  return 1;
}

// Runs in protected mode: arguments entry, number, data, object (or nil). Looks up the function
// of the T:m and object forms (metamethods may raise errors) and calls it.
int LuaCallEntryForm(lua_State* L) {
  const char* entry = lua_tostring(L, 1);
  if (!lua_isnil(L, 4)) {
    if (!lua_getmetatable(L, 4)) return 0;
    lua_getfield(L, -1, "__index");
    if (!lua_istable(L, -1)) return 0;
    lua_getfield(L, -1, entry);
    if (lua_isnil(L, -1)) return 0;
    lua_pushvalue(L, 4);
    lua_pushvalue(L, 2);
    lua_pushvalue(L, 3);
    lua_call(L, 3, 0);
    return 0;
  }
  const char* colon = strchr(entry, ':');
  std::string table(entry, colon - entry);
  lua_getglobal(L, table.c_str());
  if (!lua_istable(L, -1)) return 0;
  lua_getfield(L, -1, colon + 1);
  if (lua_isnil(L, -1)) return 0;
  lua_pushvalue(L, 2);
  lua_pushvalue(L, 3);
  lua_call(L, 2, 0);
  return 0;
}

lua_State* NewHookedThread(lua_State* L, int* ref) {
  lua_State* thread = lua_newthread(L);
  *ref = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_sethook(thread, YieldHook, LUA_MASKCOUNT, kHookInstructions);
  return thread;
}

void ResumeInstance(ScriptInstance* instance, float number, void* data) {
  lua_State* thread = instance->thread;
  int status = lua_status(thread);
  if (status != 0 && status != LUA_YIELD) return;  // ended by an error: it cannot go on
  if (status == 0) {
    // Not started, or finished: the entry function starts (again) with the number and data.
    lua_settop(thread, 0);
    lua_rawgeti(thread, LUA_REGISTRYINDEX, instance->entryRef);
    lua_pushnumber(thread, number);
    lua_pushlightuserdata(thread, data);
    instance->resumeArguments = 2;
  }
  // NOTE (5.1): lua_resume gives LUA_YIELD for a yield, 0 when the function returned, an error
  // code otherwise (5.0 gave 0 for both a yield and a return).
  int result = lua_resume(thread, instance->resumeArguments);
  if (result == LUA_YIELD) {
    instance->resumeArguments = 0;
  } else if (result == 0) {
    lua_settop(thread, 0);
  } else {
    ReportLuaError(thread, "run", instance->name);
  }
}

void CallInstance(ScriptInstance* instance, const char* entry, float number, void* data,
                  int objectRef) {
  // A thread that is suspended in a yield or ended by an error takes no calls: use a fresh one.
  lua_State* thread = instance->thread;
  int temporaryRef = LUA_NOREF;
  if (lua_status(thread) != 0) thread = NewHookedThread(hostState.main, &temporaryRef);
  lua_settop(thread, 0);
  bool hasObject = objectRef != LUA_NOREF && objectRef != LUA_REFNIL;
  if (!hasObject && strchr(entry, ':') == nullptr) {
    lua_rawgeti(thread, LUA_REGISTRYINDEX, instance->entryRef);
    lua_pushnumber(thread, number);
    lua_pushlightuserdata(thread, data);
  } else {
    lua_pushcfunction(thread, LuaCallEntryForm);
    lua_pushstring(thread, entry);
    lua_pushnumber(thread, number);
    lua_pushlightuserdata(thread, data);
    if (hasObject) {
      lua_rawgeti(thread, LUA_REGISTRYINDEX, objectRef);
    } else {
      lua_pushnil(thread);
    }
  }
  int arguments = lua_gettop(thread) - 1;
  // NOTE: protected, so a script error is reported and the program goes on (an unprotected
  // error would end the process).
  if (lua_pcall(thread, arguments, 0, 0) != 0) ReportLuaError(thread, "run", instance->name);
  lua_settop(thread, 0);
  if (temporaryRef != LUA_NOREF) luaL_unref(hostState.main, LUA_REGISTRYINDEX, temporaryRef);
}

void FreeInstanceTimers(ScriptInstance* instance) {
  ScriptTimer* timer = instance->timers;
  while (timer != nullptr) {
    ScriptTimer* next = timer->next;
    if (hostState.main != nullptr && timer->objectRef != LUA_NOREF) {
      luaL_unref(hostState.main, LUA_REGISTRYINDEX, timer->objectRef);
    }
    free(timer->key);
    free(timer->functionName);
    free(timer);
    timer = next;
  }
  instance->timers = nullptr;
}

void CommandRunScript(const CommandArguments& arguments) {
  if (arguments.count < 5) return;
  ScriptInstance* instance = ScriptInstanceCreate(arguments.words[0]);
  if (instance == nullptr) return;
  ScriptRun(instance, arguments.words[1], static_cast<float>(atof(arguments.words[2])),
            arguments.words[3], 0, atoi(arguments.words[4]), LUA_NOREF);
  ScriptInstanceDestroy(instance);
}

void CommandReloadScripts(const CommandArguments&) {
  for (ScriptInstance* instance = hostState.instances; instance != nullptr;
       instance = instance->next) {
    free(instance->code);
    instance->code = nullptr;
    ScriptInstanceLoad(instance);
  }
}

void CommandSetScriptDebug(const CommandArguments& arguments) {
  if (arguments.count < 1) return;
  ScriptInstance* found = nullptr;
  for (ScriptInstance* instance = hostState.instances; instance != nullptr;
       instance = instance->next) {
    if (strcasecmp(instance->name, arguments.words[0]) == 0) {
      found = instance;
      break;
    }
  }
  if (found != hostState.debugInstance) {
    hostState.debugInstance = found;
    hostState.debugChanged = 1;
  }
}

// Puts an item at the front of one of the host's intrusive lists.
template <typename T>
void ListPushFront(T*& head, T* item) {
  item->previous = nullptr;
  item->next = head;
  if (head != nullptr) head->previous = item;
  head = item;
}

}  // namespace

void ScriptHostInit() {
  if (hostState.main != nullptr) ScriptHostShutdown();
  lua_State* L = luaL_newstate();
  hostState.main = L;
  if (L != nullptr) {
    OpenClosedLibraries(L);
    lua_getglobal(L, "package");
    if (lua_istable(L, -1)) {
      // NOTE (5.1): require reads package.path, not the global LUA_PATH of 5.0: set both.
      lua_pushstring(L, kRequirePath);
      lua_setfield(L, -2, "path");
    }
    lua_pop(L, 1);
    lua_pushstring(L, kRequirePath);
    lua_setglobal(L, "LUA_PATH");
    InstallSourceOnlyLoaders(L);
    ScriptCollectThreshold(L);
  }
  AddCommand("run", "scriptname entrypoint number data debug", 5, CommandRunScript);
  AddCommand("reloadscripts", "", 0, CommandReloadScripts);
  AddCommand("setscriptdebug", "scriptname", 1, CommandSetScriptDebug);
  hostState.debugInstance = nullptr;
  hostState.debugChanged = 0;
  if (L != nullptr) {
    lua_register(L, "CheckYield", LuaCheckYield);
    lua_register(L, "SetCallbackOnTimer", LuaSetCallbackOnTimer);
    lua_register(L, "LogMessage", LuaLogMessage);
    lua_register(L, "LogError", LuaLogError);
    // Registered script functions are reached through the globals' __index.
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    lua_newtable(L);
    lua_pushcfunction(L, LuaGlobalsIndex);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    lua_pop(L, 1);
  }
  hostState.resumable = 0;
  hostState.current = nullptr;
}

void ScriptHostShutdown() {
  while (hostState.instances != nullptr) ScriptInstanceDestroy(hostState.instances);
  if (hostState.main != nullptr) lua_close(hostState.main);
  hostState.main = nullptr;
  hostState.current = nullptr;
  hostState.resumable = 0;
  hostState.debugInstance = nullptr;
  hostState.debugChanged = 0;
}

void ScriptSetFolder(const char* folder) {
  hostState.folder = folder != nullptr ? folder : "metadata/luascript";
}

char* LoadScriptText(const char* name, uint32_t* size) {
  uint32_t ignored = 0;
  if (size == nullptr) size = &ignored;
  *size = 0;
  if (name == nullptr) return nullptr;
  hostState.includeDepth = 0;
  hostState.includeLoads = 0;
  hostState.includeAbort.clear();
  char* text = LoadScriptTextAt(name, size);
  if (!hostState.includeAbort.empty()) {
    ScriptMessage(hostState.includeAbort.c_str(), name);
    free(text);
    text = nullptr;
    *size = 0;
  }
  hostState.includeDepth = 0;
  hostState.includeLoads = 0;
  hostState.includeAbort.clear();
  return text;
}

void ScriptInstanceLoad(ScriptInstance* instance) {
  if (instance == nullptr) return;
  instance->codeSize = 0;
  uint32_t size = 0;
  char* text = LoadScriptText(instance->name, &size);
  instance->code = reinterpret_cast<uint8_t*>(text);
  if (text == nullptr) return;
  // A script file must be source text: the host's own dumped chunks are the only bytecode it
  // runs (see "loading source text only").
  if (IsPrecompiled(text, size)) {
    ScriptMessage(kPrecompiledRefused, instance->name);
    free(text);
    instance->code = nullptr;
    return;
  }
  instance->codeSize = size;
  lua_State* L = hostState.main;
  if (L == nullptr) return;
  if (luaL_loadbuffer(L, text, size, instance->name) != 0) {
    // The source stays as the code: running it reports the compile error.
    lua_pop(L, 1);
    return;
  }
  size_t dumpSize = 0;
  lua_dump(L, CountingWriter, &dumpSize);
  uint8_t* chunk = static_cast<uint8_t*>(malloc(dumpSize > 0 ? dumpSize : 1));
  if (chunk != nullptr) {
    CopyTarget target = {chunk, dumpSize, 0};
    if (lua_dump(L, CopyingWriter, &target) == 0 && target.used == dumpSize) {
      free(text);
      instance->code = chunk;
      instance->codeSize = static_cast<uint32_t>(dumpSize);
    } else {
      free(chunk);
    }
  }
  lua_pop(L, 1);
}

ScriptInstance* ScriptInstanceCreate(const char* name) {
  if (name == nullptr) return nullptr;
  ScriptInstance* instance = static_cast<ScriptInstance*>(calloc(1, sizeof(ScriptInstance)));
  if (instance == nullptr) return nullptr;
  instance->name = strdup(name);
  instance->threadRef = LUA_NOREF;
  instance->entryRef = LUA_NOREF;
  if (instance->name == nullptr) {
    free(instance);
    return nullptr;
  }
  ScriptInstanceLoad(instance);
  ListPushFront(hostState.instances, instance);
  if (instance->code == nullptr) {
    ScriptInstanceDestroy(instance);
    return nullptr;
  }
  return instance;
}

void ScriptInstanceDestroy(ScriptInstance* instance) {
  if (instance == nullptr) return;
  FreeInstanceTimers(instance);
  free(instance->code);
  free(instance->name);
  if (instance->previous != nullptr) instance->previous->next = instance->next;
  if (instance->next != nullptr) instance->next->previous = instance->previous;
  if (hostState.instances == instance) hostState.instances = instance->next;
  // NOTE: the debug selection must not outlive the instance it names.
  if (hostState.debugInstance == instance) {
    hostState.debugInstance = nullptr;
    hostState.debugChanged = 1;
  }
  if (hostState.current == instance) hostState.current = nullptr;
  if (hostState.main != nullptr) {
    luaL_unref(hostState.main, LUA_REGISTRYINDEX, instance->entryRef);
    luaL_unref(hostState.main, LUA_REGISTRYINDEX, instance->threadRef);
  }
  free(instance);
}

void ScriptRun(ScriptInstance* instance, const char* entry, float number, void* data,
               int resumable, int debug, int objectRef) {
  (void)debug;  // accepted for callers; nothing uses it
  if (instance == nullptr || instance->code == nullptr || hostState.main == nullptr) return;
  if (entry == nullptr) entry = "";
  ScriptInstance* savedCurrent = hostState.current;
  int32_t savedResumable = hostState.resumable;
  hostState.current = instance;
  hostState.resumable = strcasecmp(entry, "main") == 0 ? resumable : 0;

  if (instance->thread == nullptr) {
    instance->thread = NewHookedThread(hostState.main, &instance->threadRef);
    // The chunk's top level defines the script's globals.
    ScriptDoBuffer(instance->thread, instance->code, instance->codeSize, instance->name);
    // NOTE: a raw read, so a globals metatable that raises errors (a "strict" script) cannot
    // raise one outside protected mode.
    lua_pushstring(instance->thread, entry);
    lua_rawget(instance->thread, LUA_GLOBALSINDEX);
    instance->entryRef = luaL_ref(instance->thread, LUA_REGISTRYINDEX);
    instance->resumeArguments = 2;
  }
  ScriptCollectThreshold(instance->thread);
  if (hostState.resumable) {
    ResumeInstance(instance, number, data);
  } else {
    CallInstance(instance, entry, number, data, objectRef);
  }
  hostState.current = savedCurrent;
  hostState.resumable = savedResumable;
}

ScriptFunction* RegisterScriptFunction(const char* name, const char* signature,
                                       ScriptFunctionHandler function) {
  if (name == nullptr) return nullptr;
  ScriptFunction* record = static_cast<ScriptFunction*>(calloc(1, sizeof(ScriptFunction)));
  if (record == nullptr) return nullptr;
  record->name = strdup(name);
  if (signature == nullptr) signature = "";
  for (int i = 0; i < SCRIPT_FUNCTION_MAX_ARGUMENTS; ++i) {
    char letter = signature[i];
    if (letter == '\0') {
      record->kinds[i] = SCRIPT_ARGUMENT_END;
      break;
    }
    // Letters other than l, f and s end the list as well.
    record->kinds[i] = letter == 'l'   ? SCRIPT_ARGUMENT_INTEGER
                       : letter == 'f' ? SCRIPT_ARGUMENT_FLOAT
                       : letter == 's' ? SCRIPT_ARGUMENT_STRING
                                       : SCRIPT_ARGUMENT_END;
  }
  record->function = function;
  ListPushFront(hostState.functions, record);
  return record;
}

ScriptFunction* FindScriptFunction(const char* name) {
  if (name == nullptr) return nullptr;
  for (ScriptFunction* f = hostState.functions; f != nullptr; f = f->next) {
    if (f->name != nullptr && strcasecmp(f->name, name) == 0) return f;
  }
  return nullptr;
}

void FreeScriptFunctions() {
  ScriptFunction* record = hostState.functions;
  while (record != nullptr) {
    ScriptFunction* next = record->next;
    free(record->name);
    free(record);
    record = next;
  }
  hostState.functions = nullptr;
}

lua_State* ScriptMainState() { return hostState.main; }
ScriptInstance* ScriptInstances() { return hostState.instances; }
ScriptInstance* ScriptDebugInstance() { return hostState.debugInstance; }
ScriptFunction* ScriptFunctions() { return hostState.functions; }
