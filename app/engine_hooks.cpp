// The engine's hooks: who hears what a lower layer reports.
//   the renderers' "draw every piece again"      -> the buttons' redraw marks
//   the Direct3D-style renderer's start          -> its script functions registered
//   the window's display-mode change             -> the renderer restarted, then a full repaint
//                                                   with every button drawn again
//   the window's move, resize or minimise        -> the renderer's window rectangle
// Depends on: app/services.h, graphics/gfx.h, graphics/d3d8/d3d8.h, gui/button.h,
// platform/window.h, script/script.h.
#include "app/engine_hooks.h"

#include "app/services.h"        // renderer restart, repaint, window rectangle
#include "graphics/d3d8/d3d8.h"  // D3dSetStartListener, D3dClearTarget
#include "graphics/gfx.h"        // GfxSetRedrawListener
#include "gui/button.h"          // ButtonsRedrawAll
#include "platform/window.h"     // WindowSetRendererStart and the window's listeners
#include "script/script.h"       // RegisterScriptFunction

namespace {
// The Direct3D-style renderer's script functions: only Clear does anything here.
void ScriptNothing(int, const ScriptValue*) {}

void ScriptClear(int count, const ScriptValue* arguments) {
  if (count < 5) return;
  D3dClearTarget(arguments[0].integer, arguments[2].integer, arguments[3].integer,
                 arguments[4].integer);
}

// NOTE: registered at every start of that renderer, as they always were: a script host started
// later finds them, and the newest registration of a name is the one found.
void RegisterRendererScriptFunctions() {
  RegisterScriptFunction("SetRenderTarget", "ll", ScriptNothing);
  RegisterScriptFunction("PixelToTexel", "ss", ScriptNothing);
  RegisterScriptFunction("Clear", "lllll", ScriptClear);
  RegisterScriptFunction("StopScript", "", ScriptNothing);
  RegisterScriptFunction("CreateMipMaps", "l", ScriptNothing);
  RegisterScriptFunction("GaussianWeights", "ssflf", ScriptNothing);
  RegisterScriptFunction("SetOverrideCameraObject", "s", ScriptNothing);
}

void DisplayModeChanged() {
  ServicesMarkDirty();
  ButtonsRedrawAll();
}
}  // namespace

void EngineHooksInstall() {
  WindowSetRendererStart(ServicesRendererInit);
  WindowSetModeChangeListener(DisplayModeChanged);
  WindowSetRectChangeListener(ServicesUpdateWindowRect);
  GfxSetRedrawListener(ButtonsRedrawAll);
  D3dSetStartListener(RegisterRendererScriptFunctions);
}
