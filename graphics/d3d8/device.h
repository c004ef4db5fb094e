// Our small device layer behind the Direct3D-style renderer: 32-bit textures with a lockable
// level 0, dynamic vertex and index buffers, indexed triangle lists drawn with texture x diffuse
// and source-alpha blending, point or linear sampling with clamp or wrap, clear, scene and present.
//
// It rasterizes in software into the 800 x 600 picture, exactly and identically on every machine
// and in a window as headless (the window shows the picture, graphics/sdl_present.h): nearest
// sampling copies texels one for one, pixel centres lie on whole coordinates (so a half-texel
// offset samples texel centres), blends are within 1 of the formula. A scene is recorded and
// drawn at its end, only where its picture can differ from the last one.
#pragma once

#include <cstdint>

struct DevTexture;

// 28 bytes: position in screen pixels (rhw always 1), diffuse 0xAARRGGBB, texture coordinates.
struct DevVertex {
  float x, y, z, rhw;
  uint32_t diffuse;
  float u, v;
};
static_assert(sizeof(DevVertex) == 28, "vertex layout");

enum DevFilter : int { DEV_FILTER_POINT = 0, DEV_FILTER_LINEAR = 1 };
enum DevAddress : int { DEV_ADDRESS_WRAP = 0, DEV_ADDRESS_CLAMP = 1 };

// Device life.
bool DevCreate();
void DevDestroy();
bool DevRunning();
int DevMaxTextureSize();  // largest texture width and height

// Textures: one level of 32-bit texels. They exist independently of the device, so fonts and
// images may be built while it starts.
DevTexture* DevCreateTexture(int width, int height);
void DevReleaseTexture(DevTexture* texture);
int DevTextureWidth(const DevTexture* texture);
int DevTextureHeight(const DevTexture* texture);
uint32_t* DevLockTexture(DevTexture* texture, int* pitchPixels);
void DevUnlockTexture(DevTexture* texture);

// Dynamic buffers.
struct DevVertexBuffer;
struct DevIndexBuffer;
DevVertexBuffer* DevCreateVertexBuffer(int capacity);
DevIndexBuffer* DevCreateIndexBuffer(int capacity);
void DevReleaseVertexBuffer(DevVertexBuffer* buffer);
void DevReleaseIndexBuffer(DevIndexBuffer* buffer);
int DevVertexCapacity(const DevVertexBuffer* buffer);
int DevIndexCapacity(const DevIndexBuffer* buffer);
DevVertex* DevLockVertices(DevVertexBuffer* buffer, int first, int count);
void DevUnlockVertices(DevVertexBuffer* buffer);
uint16_t* DevLockIndices(DevIndexBuffer* buffer, int first, int count);
void DevUnlockIndices(DevIndexBuffer* buffer);

// States.
void DevSetTexture(DevTexture* texture);
void DevSetFilter(DevFilter filter);
void DevSetAddress(DevAddress address);
void DevSetDepthTest(bool on);  // the 2D picture has no depth use; kept as a state

// Indexed triangle list: indices are relative to baseVertex.
void DevDrawIndexed(DevVertexBuffer* vertices, DevIndexBuffer* indices, int baseVertex,
                    int vertexCount, int startIndex, int triangleCount);
void DevClear(uint32_t colour);
void DevBeginScene();
void DevEndScene();
void DevPresent();  // shows what changed since the last present (in a window)
const uint32_t* DevPresentedPixels();  // none before the first present
// Tests: draw every scene whole (the reference the partial drawing must equal).
void DevSetDrawWhole(bool whole);

// Counters of the scene in progress and of the last finished scene.
struct DevStats {
  int drawCalls = 0;
  int triangles = 0;
  int textureBinds = 0;
  int depthStateChanges = 0;
};
DevStats DevCurrentStats();
DevStats DevLastSceneStats();
