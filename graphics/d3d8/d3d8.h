// The Direct3D-style renderer's own surface beside its table (graphics/renderer.h): frame
// counters for tests and benchmarks, the background tile count, the start listener and the clear
// that scripts ask for.
#pragma once

#include <cstdint>

struct D3dFrameCounts {
  int drawCalls;     // indexed draws sent to the device
  int quads;         // image, glyph and background quads batched
  int textureBinds;  // texture changes that reached the device
};

D3dFrameCounts D3dLastFrameCounts();     // of the last finished scene
D3dFrameCounts D3dCurrentFrameCounts();  // of the scene in progress (draws flushed so far)
int D3dBackgroundTileCount();
// Told at every successful start of the renderer, after its device is made (the engine registers
// the renderer's script functions then). None by default.
typedef void (*D3dStartListener)();
void D3dSetStartListener(D3dStartListener listener);
// The scripts' Clear: nothing unless the renderer runs and target is non-zero (the depth buffer
// alone has nothing to show here); red -1 clears to the last clear colour, otherwise to opaque
// red, green, blue (their low bytes).
void D3dClearTarget(int32_t target, int32_t red, int32_t green, int32_t blue);
