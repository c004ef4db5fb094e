// The Direct3D-style renderer's own surface beside its table (graphics/renderer.h): frame
// counters for tests and benchmarks, the background tile count, the script functions.
#pragma once

struct D3dFrameCounts {
  int drawCalls;     // indexed draws sent to the device
  int quads;         // image, glyph and background quads batched
  int textureBinds;  // texture changes that reached the device
};

D3dFrameCounts D3dLastFrameCounts();     // of the last finished scene
D3dFrameCounts D3dCurrentFrameCounts();  // of the scene in progress (draws flushed so far)
int D3dBackgroundTileCount();
// Registers SetRenderTarget, PixelToTexel, Clear, StopScript, CreateMipMaps, GaussianWeights and
// SetOverrideCameraObject with the script function registry (every renderer start does it).
void D3dRegisterScriptFunctions();
