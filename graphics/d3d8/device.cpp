// Device layer (placeholder: textures only, no drawing yet).
#include "graphics/d3d8/device.h"

#include <cstddef>  // size_t
#include <vector>

struct DevTexture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> texels;
};

DevTexture* DevCreateTexture(int width, int height) {
  if (width <= 0 || height <= 0 || width > DevMaxTextureSize() || height > DevMaxTextureSize()) {
    return nullptr;
  }
  DevTexture* texture = new DevTexture;
  texture->width = width;
  texture->height = height;
  texture->texels.assign(size_t(width) * height, 0);
  return texture;
}
void DevReleaseTexture(DevTexture* texture) { delete texture; }
int DevTextureWidth(const DevTexture* texture) { return texture ? texture->width : 0; }
int DevTextureHeight(const DevTexture* texture) { return texture ? texture->height : 0; }
uint32_t* DevLockTexture(DevTexture* texture, int* pitchPixels) {
  if (texture == nullptr) return nullptr;
  if (pitchPixels) *pitchPixels = texture->width;
  return texture->texels.data();
}
void DevUnlockTexture(DevTexture*) {}
int DevMaxTextureSize() { return 4096; }
