// The Direct3D-style renderer: every image and glyph is a textured quad in screen pixels,
// tinted by its vertex colour and blended with source alpha; consecutive quads of one texture go
// out as one indexed draw; the background picture is drawn from 128 x 128 tiles, scaled to the
// screen's width. Draws through the device layer (graphics/d3d8/device.h).
// Depends on: graphics/renderer.h (its table), graphics/image.h (readers, companions),
// graphics/font.h (glyph sheets and the text layout).
//
// Sections: state - batching - images - text - background - frame and life - clears for scripts.
#include "graphics/d3d8/d3d8.h"

#include <cstdlib>  // malloc, free
#include <cstring>  // strstr, strlen, memcpy, memset
#include <vector>

#include "graphics/d3d8/device.h"
#include "graphics/font.h"
#include "graphics/image.h"
#include "graphics/renderer.h"

namespace {

constexpr int kBatchCapacity = 5000;
constexpr int kMaxTiles = 50;
constexpr int kTileSize = 128;
// NOTE: a glyph run is reserved in pieces of at most this many characters, so that one line can
// never ask for more room than the 5000-entry buffers hold (6 indices per character).
constexpr int kGlyphRunPiece = 800;
// Images up to this size go onto shared pages of kAtlasPageSize, one texel apart.
constexpr int kAtlasMaxImage = 256;
constexpr int kAtlasPageSize = 2048;

// Small images share large textures (pages), so that a board of different tiles, buttons and
// icons is drawn in a few long runs of one texture instead of one draw per texture change.
struct AtlasPage {
  DevTexture* texture = nullptr;
  int shelfX = 0;       // where the next image of the current shelf goes
  int shelfY = 0;
  int shelfHeight = 0;
  int images = 0;       // images living on the page; it goes with the last one
};

// The image record of this renderer.
struct D3dImage : GfxImage {
  DevTexture* texture = nullptr;  // none when the image is larger than the largest texture
  AtlasPage* page = nullptr;      // the shared page holding the image, or none (own texture)
  int atlasX = 0;                 // the image's top-left texel in its texture
  int atlasY = 0;
  int textureWidth = 0;
  int textureHeight = 0;
  char* path = nullptr;
  int unscaled = 1;  // the image sits unscaled in the texture (at atlasX, atlasY)
};

struct BatchState {
  DevVertexBuffer* vertexBuffer = nullptr;
  DevIndexBuffer* indexBuffer = nullptr;
  bool locked = false;
  int vertexStart = 0;
  int indexStart = 0;
  int pendingVertices = 0;
  int pendingIndices = 0;
  int pendingTriangles = 0;
  DevVertex* vertexWrite = nullptr;  // the vertex at vertexStart, while locked
  uint16_t* indexWrite = nullptr;    // the index at indexStart, while locked
};

struct RendererState {
  bool running = false;
  BatchState batch;
  DevTexture* bound = nullptr;
  int depthTest = 1;
  uint32_t lastClearColour = 0;
  std::vector<AtlasPage*> pages;
  // NOTE: the background's tiles are cut from one texture holding the whole picture (rounded up
  // to whole tiles), so the picture is drawn in a single run and filtered without seams.
  DevTexture* backgroundTexture = nullptr;
  int backgroundTextureWidth = 0;
  int backgroundTextureHeight = 0;
  bool tileMade[kMaxTiles] = {};
  int tileX[kMaxTiles] = {};
  int tileY[kMaxTiles] = {};
  int tileCount = 0;
  unsigned backgroundWidth = 0;
  unsigned backgroundHeight = 0;
  int quadsThisScene = 0;
  int quadsLastScene = 0;
};
RendererState g_d3d;
// Told at every start of the device. Outside the state so that it is constant-initialised: it
// may be installed before this module's own initialisation.
D3dStartListener g_startListener = nullptr;

// ---- Batching ----

void D3dBindTexture(DevTexture* texture) {
  if (texture == g_d3d.bound) return;
  DevSetTexture(texture);
  g_d3d.bound = texture;
}

void D3dSetDepthTest(int on) {
  if (g_d3d.depthTest == on) return;
  DevSetDepthTest(on != 0);
  g_d3d.depthTest = on;
}

void D3dFlush(bool restartVertices, bool restartIndices, int vertices, int indices) {
  BatchState& b = g_d3d.batch;
  if (b.vertexBuffer == nullptr || b.indexBuffer == nullptr) return;
  if (b.locked) {
    if (b.pendingVertices == 0 && !restartVertices && !restartIndices) return;
    DevUnlockVertices(b.vertexBuffer);
    DevUnlockIndices(b.indexBuffer);
    b.locked = false;
  }
  if (b.pendingVertices > 0) {
    DevDrawIndexed(b.vertexBuffer, b.indexBuffer, b.vertexStart, b.pendingVertices, b.indexStart,
                   b.pendingTriangles);
  }
  b.vertexStart = restartVertices ? 0 : b.vertexStart + b.pendingVertices;
  b.indexStart = restartIndices ? 0 : b.indexStart + b.pendingIndices;
  if (vertices != 0 || indices != 0) {
    b.vertexWrite = DevLockVertices(b.vertexBuffer, b.vertexStart, vertices);
    b.indexWrite = DevLockIndices(b.indexBuffer, b.indexStart, indices);
    b.locked = b.vertexWrite != nullptr && b.indexWrite != nullptr;
  }
  b.pendingVertices = b.pendingIndices = b.pendingTriangles = 0;
}

// Room for n more vertices and m more indices in locked buffers; false when there is none.
bool D3dReserve(int vertices, int indices) {
  BatchState& b = g_d3d.batch;
  if (b.vertexBuffer == nullptr || b.indexBuffer == nullptr) return false;
  bool vertexShort = kBatchCapacity - b.pendingVertices - b.vertexStart <= vertices;
  bool indexShort = kBatchCapacity - b.pendingIndices - b.indexStart <= indices;
  if (vertexShort || indexShort || !b.locked) D3dFlush(vertexShort, indexShort, vertices, indices);
  return b.locked && b.vertexStart + b.pendingVertices + vertices <= kBatchCapacity &&
         b.indexStart + b.pendingIndices + indices <= kBatchCapacity;
}

// Makes sure the quad's texture is bound (drawing what is pending for another one first).
void D3dUseTexture(DevTexture* texture) {
  if (texture != g_d3d.bound) {
    D3dFlush(false, false, 0, 0);
    D3dBindTexture(texture);
  }
}

DevVertex MakeVertex(float x, float y, float z, uint32_t colour, float u, float v) {
  return DevVertex{x, y, z, 1.0f, colour, u, v};
}

// Appends one quad of four corners with the two triangles given relative to the first corner.
void D3dAppendQuad(const DevVertex corners[4], const uint16_t order[6]) {
  BatchState& b = g_d3d.batch;
  DevVertex* v = b.vertexWrite + b.pendingVertices;
  for (int i = 0; i < 4; ++i) v[i] = corners[i];
  uint16_t* index = b.indexWrite + b.pendingIndices;
  for (int i = 0; i < 6; ++i) index[i] = uint16_t(b.pendingVertices + order[i]);
  b.pendingVertices += 4;
  b.pendingIndices += 6;
  b.pendingTriangles += 2;
  ++g_d3d.quadsThisScene;
}

// One quad mapping the whole texture, or the region (u0, v0, u1, v1) of it that stands for a
// whole tile; x1 = 0 means x0 + w, y1 likewise. The half-texel flag shifts the coordinates by
// half a texel of the drawn size (0.5 / w, 0.5 / h of the region).
void D3dDrawQuad(float x0, float y0, float x1, float y1, float w, float h, DevTexture* texture,
                 bool halfTexel, uint32_t colour, const float* region = nullptr) {
  if (x1 == 0) x1 = x0 + w;
  if (y1 == 0) y1 = y0 + h;
  float ru0 = region ? region[0] : 0.0f, rv0 = region ? region[1] : 0.0f;
  float ru1 = region ? region[2] : 1.0f, rv1 = region ? region[3] : 1.0f;
  float du = halfTexel ? 0.5f / w * (ru1 - ru0) : 0.0f;
  float dv = halfTexel ? 0.5f / h * (rv1 - rv0) : 0.0f;
  D3dUseTexture(texture);
  if (!D3dReserve(4, 6)) return;
  const DevVertex corners[4] = {
      MakeVertex(x1, y0, 0, colour, ru1 + du, rv0 + dv), MakeVertex(x0, y0, 0, colour, ru0 + du, rv0 + dv),
      MakeVertex(x0, y1, 0, colour, ru0 + du, rv1 + dv), MakeVertex(x1, y1, 0, colour, ru1 + du, rv1 + dv)};
  static const uint16_t kOrder[6] = {0, 1, 2, 0, 2, 3};
  D3dAppendQuad(corners, kOrder);
}

// ---- Images ----

char* CopyText(const char* text) {
  size_t length = std::strlen(text);
  char* copy = static_cast<char*>(std::malloc(length + 1));
  if (copy != nullptr) std::memcpy(copy, text, length + 1);
  return copy;
}

// Releases a texture that may still be bound or waiting in the batch.
void ReleaseTexture(DevTexture* texture) {
  if (texture == nullptr) return;
  if (texture == g_d3d.bound) {
    D3dFlush(false, false, 0, 0);
    D3dBindTexture(nullptr);
  }
  DevReleaseTexture(texture);
}

// Finds room for the image on the newest page (shelf by shelf) or on a new page.
void PlaceOnPage(D3dImage* image) {
  int size = DevMaxTextureSize() < kAtlasPageSize ? DevMaxTextureSize() : kAtlasPageSize;
  if (image->width > size || image->height > size) return;
  AtlasPage* page = g_d3d.pages.empty() ? nullptr : g_d3d.pages.back();
  if (page != nullptr && page->shelfX + image->width > size) {
    page->shelfY += page->shelfHeight + 1;
    page->shelfX = 0;
    page->shelfHeight = 0;
  }
  if (page == nullptr || page->shelfY + image->height > size) {
    DevTexture* texture = DevCreateTexture(size, size);
    if (texture == nullptr) return;
    page = new AtlasPage;
    page->texture = texture;
    g_d3d.pages.push_back(page);
  }
  image->page = page;
  image->texture = page->texture;
  image->textureWidth = image->textureHeight = size;
  image->atlasX = page->shelfX;
  image->atlasY = page->shelfY;
  page->shelfX += image->width + 1;
  if (image->height > page->shelfHeight) page->shelfHeight = image->height;
  ++page->images;
}

GfxImage* D3dLoadImage(const char* path) {
  if (!g_d3d.running) return nullptr;
  int maximum = DevMaxTextureSize();
  bool isBmp = std::strstr(path, ".BMP") != nullptr || std::strstr(path, ".bmp") != nullptr;
  D3dImage* image = nullptr;
  if (isBmp) {
    int width = 0, height = 0, bits = 0;
    if (!BmpReadHeader(path, &width, &height, &bits)) return nullptr;
    if (width > maximum || height > maximum || -height > maximum) {
      // Too large for the device: a record that reports its size and draws nothing.
      image = new D3dImage;
      image->width = width;
      image->height = height < 0 ? -height : height;
      image->path = CopyText(path);
      return image;
    }
  }
  DecodedImage decoded;
  if (!ImageDecodeFile(path, &decoded)) return nullptr;
  int textureWidth = decoded.width < maximum ? decoded.width : maximum;
  int textureHeight = decoded.height < maximum ? decoded.height : maximum;
  bool unscaled = textureWidth == decoded.width && textureHeight == decoded.height;
  image = new D3dImage;
  image->width = decoded.width;
  image->height = decoded.height;
  image->hasAlpha = !isBmp && decoded.hasAlpha;
  image->unscaled = unscaled ? 1 : 0;
  if (unscaled && decoded.width <= kAtlasMaxImage && decoded.height <= kAtlasMaxImage) {
    PlaceOnPage(image);
  }
  if (image->page == nullptr) {
    image->texture = DevCreateTexture(textureWidth, textureHeight);
    image->textureWidth = textureWidth;
    image->textureHeight = textureHeight;
  }
  if (image->texture == nullptr) {
    ImageFree(&decoded);
    delete image;
    return nullptr;
  }
  int pitch = 0;
  uint32_t* texels = DevLockTexture(image->texture, &pitch);
  texels += size_t(image->atlasY) * pitch + image->atlasX;
  for (int y = 0; y < textureHeight; ++y) {
    // NOTE: every texture holds its image at the image's own size; only an image larger than
    // the largest texture is shrunk (nearest texel) and then counts as scaled.
    int sy = unscaled ? y : int(int64_t(y) * decoded.height / textureHeight);
    const uint32_t* in = decoded.pixels + size_t(sy) * decoded.width;
    uint32_t* out = texels + size_t(y) * pitch;
    if (unscaled) {
      std::memcpy(out, in, size_t(textureWidth) * 4);
    } else {
      for (int x = 0; x < textureWidth; ++x) out[x] = in[int64_t(x) * decoded.width / textureWidth];
    }
  }
  image->path = CopyText(path);
  ImageFree(&decoded);
  char companion[1024];
  CompanionNameImage(path, companion, sizeof companion);
  if (TextureApplyAlpha(texels, pitch, textureWidth, textureHeight, image->width, image->height,
                        unscaled, companion)) {
    image->hasAlpha = 1;
  }
  DevUnlockTexture(image->texture);
  return image;
}

void D3dFreeImage(GfxImage* base) {
  D3dImage* image = static_cast<D3dImage*>(base);
  if (image->page != nullptr) {
    AtlasPage* page = image->page;
    if (--page->images == 0) {
      ReleaseTexture(page->texture);
      auto& pages = g_d3d.pages;
      for (size_t i = 0; i < pages.size(); ++i) {
        if (pages[i] == page) pages.erase(pages.begin() + long(i));
      }
      delete page;
    }
  } else {
    ReleaseTexture(image->texture);
  }
  std::free(image->path);
  delete image;
}

void D3dDrawImage(int x, int y, GfxImage* base, const GfxRect& clip, uint32_t tint) {
  D3dImage* image = static_cast<D3dImage*>(base);
  if (!g_d3d.running || image->texture == nullptr) return;
  GfxRect visible;
  if (!GfxClipImage(x, y, image->width, image->height, clip, &visible)) return;
  float tw = float(image->textureWidth), th = float(image->textureHeight);
  float du = 0.5f / tw, dv = 0.5f / th;
  float uStart = float(image->atlasX) / tw, vStart = float(image->atlasY) / th;
  float uEnd = image->unscaled ? float(image->atlasX + image->width) / tw : 1.0f;
  float vEnd = image->unscaled ? float(image->atlasY + image->height) / th : 1.0f;
  float x0 = float(x), y0 = float(y);
  float x1 = float(x) + float(image->width), y1 = float(y) + float(image->height);
  float u0 = uStart + du, v0 = vStart + dv, u1 = uEnd + du, v1 = vEnd + dv;
  // Edges inside the clip rectangle move onto it and take the texture coordinate the whole
  // quad has there, so the texels stay where they were.
  float uPerPixel = (u1 - u0) / (x1 - x0), vPerPixel = (v1 - v0) / (y1 - y0);
  if (visible.left > x) {
    u0 += (float(visible.left) - x0) * uPerPixel;
    x0 = float(visible.left);
  }
  if (visible.right < int64_t(x) + image->width) {
    u1 -= (x1 - float(visible.right)) * uPerPixel;
    x1 = float(visible.right);
  }
  if (visible.top > y) {
    v0 += (float(visible.top) - y0) * vPerPixel;
    y0 = float(visible.top);
  }
  if (visible.bottom < int64_t(y) + image->height) {
    v1 -= (y1 - float(visible.bottom)) * vPerPixel;
    y1 = float(visible.bottom);
  }
  D3dUseTexture(image->texture);
  if (!D3dReserve(4, 6)) return;
  const DevVertex corners[4] = {
      MakeVertex(x0, y0, 0, tint, u0, v0), MakeVertex(x0, y1, 0, tint, u0, v1),
      MakeVertex(x1, y1, 0, tint, u1, v1), MakeVertex(x1, y0, 0, tint, u1, v0)};
  static const uint16_t kOrder[6] = {0, 1, 2, 0, 2, 3};
  D3dAppendQuad(corners, kOrder);
}

// ---- Text ----

void D3dDrawGlyphRun(FontRecord* font, const char* characters, int count, int x, int y,
                     uint32_t colour) {
  const GlyphTable* table = FontGlyphTable(font);
  if (table == nullptr || table->texture == nullptr) return;
  D3dUseTexture(table->texture);
  int pen = x;
  for (int done = 0; done < count;) {
    int piece = count - done < kGlyphRunPiece ? count - done : kGlyphRunPiece;
    if (!D3dReserve(4 * piece, 6 * piece)) return;
    for (int i = 0; i < piece; ++i) {
      unsigned char code = static_cast<unsigned char>(characters[done + i]);
      GlyphQuad quad;
      if (FontGlyphQuad(font, code, pen, y, &quad)) {
        const DevVertex corners[4] = {MakeVertex(quad.x0, quad.y0, 0.1f, colour, quad.u0, quad.v0),
                                      MakeVertex(quad.x0, quad.y1, 0.1f, colour, quad.u0, quad.v1),
                                      MakeVertex(quad.x1, quad.y0, 0.1f, colour, quad.u1, quad.v0),
                                      MakeVertex(quad.x1, quad.y1, 0.1f, colour, quad.u1, quad.v1)};
        static const uint16_t kOrder[6] = {0, 1, 2, 1, 2, 3};
        D3dAppendQuad(corners, kOrder);
      }
      pen += FontGlyphWidth(font, code);
    }
    done += piece;
  }
}

void D3dDrawText(FontRecord* font, const char* text, int x, int y, const GfxTextStyle& style) {
  if (!g_d3d.running) return;  // the style's background is never drawn
  const uint32_t textColour = style.colour;
  // The text colour keeps red in its lowest byte; the tint wants it in the third.
  uint32_t colour = (textColour & 0xFF00FF00u) | ((textColour & 0xFF) << 16) |
                    ((textColour >> 16) & 0xFF);
  TextLine lines[kMaxTextLines];
  int count =
      FontLayoutText(font, text, x, y, style.boxWidth, style.boxHeight, style.leftAlign, lines);
  for (int i = 0; i < count; ++i) {
    D3dDrawGlyphRun(font, text + lines[i].start, lines[i].length, lines[i].x, lines[i].y, colour);
  }
}

int D3dTextWidth(FontRecord* font, const char* text) { return FontTextWidth(font, text); }
int D3dTextHeight(FontRecord* font, const char*) { return font->size; }

void D3dCreateFont(FontRecord* font) {
  if (font->rendererFont != nullptr) return;
  BuildGlyphSheet(font);
}

void D3dDeleteFont(FontRecord* font) {
  const GlyphTable* table = FontGlyphTable(font);
  if (table != nullptr && table->texture == g_d3d.bound) {
    D3dFlush(false, false, 0, 0);
    D3dBindTexture(nullptr);
  }
  ReleaseGlyphSheet(font);
}

// ---- Background ----

void ReleaseTiles() {
  ReleaseTexture(g_d3d.backgroundTexture);
  g_d3d.backgroundTexture = nullptr;
  for (bool& made : g_d3d.tileMade) made = false;
  g_d3d.tileCount = 0;
  g_d3d.backgroundWidth = g_d3d.backgroundHeight = 0;
}

void D3dSetBackground(const char* name) {
  ReleaseTiles();
  if (!g_d3d.running || name[0] == 0) return;
  BackgroundPicture picture;
  if (!BackgroundLoad(name, &picture)) return;
  int columns = (picture.width + kTileSize - 1) / kTileSize;
  int rows = (picture.height + kTileSize - 1) / kTileSize;
  // NOTE: a picture needing more than 50 tiles keeps its first 50, row by row from the top.
  if (columns > kMaxTiles) columns = kMaxTiles;
  if (columns * rows > kMaxTiles) rows = kMaxTiles / columns;
  // Texels beyond the picture's edge stay transparent; nothing is read outside the picture.
  DevTexture* texture = DevCreateTexture(columns * kTileSize, rows * kTileSize);
  int pitch = 0;
  uint32_t* texels = DevLockTexture(texture, &pitch);
  int bytes = PixelBytes(picture.formatCode);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      int slot = g_d3d.tileCount++;
      int x = column * kTileSize, y = row * kTileSize;
      g_d3d.tileX[slot] = x;
      g_d3d.tileY[slot] = y;
      if (texels == nullptr) continue;
      int w = picture.width - x < kTileSize ? picture.width - x : kTileSize;
      int h = picture.height - y < kTileSize ? picture.height - y : kTileSize;
      PixelConvert(picture.pixels + size_t(y) * picture.pitch + size_t(x) * bytes, w, h,
                   picture.pitch, picture.formatCode, PIXEL_32, pitch * 4,
                   reinterpret_cast<uint8_t*>(texels + size_t(y) * pitch + x));
      g_d3d.tileMade[slot] = true;
    }
  }
  if (texture != nullptr) DevUnlockTexture(texture);
  g_d3d.backgroundTexture = texture;
  g_d3d.backgroundTextureWidth = columns * kTileSize;
  g_d3d.backgroundTextureHeight = rows * kTileSize;
  g_d3d.backgroundWidth = unsigned(picture.width);
  g_d3d.backgroundHeight = unsigned(picture.height);
  BackgroundFree(&picture);
}

void D3dFinishScreens() {
  if (!g_d3d.running || g_d3d.backgroundWidth == 0 || g_d3d.backgroundTexture == nullptr) return;
  float scale = float(kGfxScreenWidth) / float(g_d3d.backgroundWidth);
  // NOTE: sampler states apply to draws made after they are set, so what is batched is drawn
  // first under the states it was batched with.
  if (scale != 1.0f) {
    D3dFlush(false, false, 0, 0);
    DevSetFilter(DEV_FILTER_LINEAR);
    DevSetAddress(DEV_ADDRESS_CLAMP);
  }
  float tw = float(g_d3d.backgroundTextureWidth), th = float(g_d3d.backgroundTextureHeight);
  for (int i = 0; i < g_d3d.tileCount; ++i) {
    if (!g_d3d.tileMade[i]) continue;
    const float region[4] = {g_d3d.tileX[i] / tw, g_d3d.tileY[i] / th,
                             (g_d3d.tileX[i] + kTileSize) / tw, (g_d3d.tileY[i] + kTileSize) / th};
    D3dDrawQuad(g_d3d.tileX[i] * scale, g_d3d.tileY[i] * scale, 0, 0, kTileSize * scale,
                kTileSize * scale, g_d3d.backgroundTexture, true, 0xFFFFFFFFu, region);
  }
  if (scale != 1.0f) D3dFlush(false, false, 0, 0);
  DevSetFilter(DEV_FILTER_POINT);
  DevSetAddress(DEV_ADDRESS_WRAP);
}

// ---- Frame and life ----

void ReleaseBatch() {
  BatchState& b = g_d3d.batch;
  DevReleaseVertexBuffer(b.vertexBuffer);
  DevReleaseIndexBuffer(b.indexBuffer);
  b = BatchState();
}

bool CreateBatch() {
  BatchState& b = g_d3d.batch;
  if (b.vertexBuffer != nullptr && DevVertexCapacity(b.vertexBuffer) >= kBatchCapacity &&
      b.indexBuffer != nullptr && DevIndexCapacity(b.indexBuffer) >= kBatchCapacity) {
    return true;
  }
  ReleaseBatch();
  b.vertexBuffer = DevCreateVertexBuffer(kBatchCapacity);
  b.indexBuffer = DevCreateIndexBuffer(kBatchCapacity);
  if (b.vertexBuffer == nullptr || b.indexBuffer == nullptr) {
    ReleaseBatch();
    return false;
  }
  b.vertexWrite = DevLockVertices(b.vertexBuffer, 0, kBatchCapacity);
  b.indexWrite = DevLockIndices(b.indexBuffer, 0, kBatchCapacity);
  b.locked = true;
  return true;
}

void D3dShutdown() {
  ReleaseBatch();
  ReleaseTiles();
  g_d3d.bound = nullptr;
  DevDestroy();
  g_d3d.running = false;
}

int D3dInit() {
  D3dShutdown();
  if (GfxD3dInitFailureRequested()) return 0;
  if (!DevCreate()) return 0;
  g_d3d.running = true;
  g_d3d.depthTest = 1;
  g_d3d.bound = nullptr;
  g_d3d.lastClearColour = 0;
  DevSetDepthTest(true);
  if (g_startListener != nullptr) g_startListener();
  // A missing batch only means nothing is drawn; the renderer still counts as started.
  CreateBatch();
  return 1;
}

void D3dClear() {
  if (!g_d3d.running) return;
  DevClear(0x00000000u);
  g_d3d.lastClearColour = 0;
}

void D3dUpdateWindowRect() {}
int D3dCanDraw() { return 1; }

void D3dBeginScene() {
  GfxNotifyRedrawAll();
  g_d3d.quadsThisScene = 0;
  DevBeginScene();
}

void D3dBegin2D() {
  if (!g_d3d.running || !CreateBatch()) return;
  D3dSetDepthTest(0);
  D3dBindTexture(nullptr);
  DevSetFilter(DEV_FILTER_POINT);
}

void D3dEndScene() {
  D3dFlush(false, false, 0, 0);
  BatchState& b = g_d3d.batch;
  if (b.locked) {
    DevUnlockVertices(b.vertexBuffer);
    DevUnlockIndices(b.indexBuffer);
    b.locked = false;
  }
  // NOTE: set without the cache, as the frame's end always did; the cache keeps its value.
  if (g_d3d.running) DevSetDepthTest(true);
  g_d3d.quadsLastScene = g_d3d.quadsThisScene;
  DevEndScene();
}

void D3dPresent() { DevPresent(); }

const uint32_t* D3dPresentedPixels() { return DevPresentedPixels(); }

const GfxRenderer kD3dTable = {
    "d3d",          D3dInit,          D3dShutdown,    D3dClear,         D3dUpdateWindowRect,
    D3dCanDraw,     D3dBeginScene,    D3dBegin2D,     D3dEndScene,      D3dPresent,
    D3dSetBackground, D3dFinishScreens, D3dLoadImage, D3dFreeImage,     D3dDrawImage,
    D3dDrawText,    D3dTextWidth,     D3dTextHeight,  D3dCreateFont,    D3dDeleteFont,
    D3dPresentedPixels,
};

}  // namespace

const GfxRenderer* GfxD3dRenderer() { return &kD3dTable; }

void D3dSetStartListener(D3dStartListener listener) { g_startListener = listener; }

void D3dClearTarget(int32_t target, int32_t red, int32_t green, int32_t blue) {
  if (!g_d3d.running) return;
  if (target == 0) return;  // the depth buffer alone has nothing to show here
  uint32_t colour = red == -1 ? g_d3d.lastClearColour
                              : 0xFF000000u | (uint32_t(red & 0xFF) << 16) |
                                    (uint32_t(green & 0xFF) << 8) | uint32_t(blue & 0xFF);
  DevClear(colour);
}

D3dFrameCounts D3dLastFrameCounts() {
  DevStats stats = DevLastSceneStats();
  return D3dFrameCounts{stats.drawCalls, g_d3d.quadsLastScene, stats.textureBinds};
}

D3dFrameCounts D3dCurrentFrameCounts() {
  DevStats stats = DevCurrentStats();
  return D3dFrameCounts{stats.drawCalls, g_d3d.quadsThisScene, stats.textureBinds};
}

int D3dBackgroundTileCount() { return g_d3d.tileCount; }
