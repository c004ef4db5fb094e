// The Lua script host and the script function registry. Depends on: Lua 5.1, console/command.
#include "script/script.h"

#include <cstdlib>

void ScriptHostInit() {}
void ScriptHostShutdown() {}
void ScriptSetFolder(const char* folder) { (void)folder; }
char* LoadScriptText(const char* name, uint32_t* size) {
  (void)name;
  if (size != nullptr) *size = 0;
  return nullptr;
}
ScriptInstance* ScriptInstanceCreate(const char* name) {
  (void)name;
  return nullptr;
}
void ScriptInstanceLoad(ScriptInstance* instance) { (void)instance; }
void ScriptInstanceDestroy(ScriptInstance* instance) { (void)instance; }
void ScriptRun(ScriptInstance* instance, const char* entry, float number, void* data,
               int resumable, int debug, int objectRef) {
  (void)instance; (void)entry; (void)number; (void)data; (void)resumable; (void)debug;
  (void)objectRef;
}
ScriptFunction* RegisterScriptFunction(const char* name, const char* signature,
                                       ScriptFunctionHandler function) {
  (void)name; (void)signature; (void)function;
  return nullptr;
}
ScriptFunction* FindScriptFunction(const char* name) {
  (void)name;
  return nullptr;
}
void FreeScriptFunctions() {}
lua_State* ScriptMainState() { return nullptr; }
ScriptInstance* ScriptInstances() { return nullptr; }
ScriptInstance* ScriptDebugInstance() { return nullptr; }
ScriptFunction* ScriptFunctions() { return nullptr; }
