// Device layer of the Direct3D-style renderer: textures, dynamic buffers, states and indexed
// triangle lists, drawn by the exact software rasterizer below into the 800 x 600 picture, in a
// window as headless; the window shows the picture through graphics/sdl_present.h.
//
// A scene is recorded and drawn when it ends. Drawing covers only what can differ from the
// last picture (a few disjoint rectangles): the primitives that differ from the last scene's
// (its first and last equal ones are matched, the rest paired place by place) and the pixels
// that the last scene changed. Every other pixel is met by the same
// primitives in the same order as in the last scene, over the value that scene left unchanged,
// so it would come out the same again.
// Depends on: graphics/sdl_present.h (the window), graphics/gfx.h (sizes, rectangles).
//
// Sections: state - pixel arithmetic - software rasterizer - recording - textures - buffers -
// states and drawing - frame.
#include "graphics/d3d8/device.h"

#if defined(__SSE2__)
#include <emmintrin.h>  // the four-pixel blend
#endif

#include <algorithm>  // std::min, std::max, std::swap
#include <cmath>      // std::floor, std::ceil
#include <cstddef>    // size_t
#include <cstdlib>    // calloc, free
#include <cstring>    // memcmp, memcpy
#include <vector>

#include "graphics/gfx.h"
#include "graphics/sdl_present.h"

// Texel memory from calloc: the system hands out zeroed pages as they are first touched, so a
// large atlas page costs only the part its images use.
struct TexelMemory {
  uint32_t* memory = nullptr;
  ~TexelMemory() { std::free(memory); }
  uint32_t* data() { return memory; }
  const uint32_t* data() const { return memory; }
  uint32_t operator[](size_t i) const { return memory[i]; }
};

struct DevTexture {
  int width = 0;
  int height = 0;
  TexelMemory texels;
  uint64_t version = 0;  // new whenever the texels may have changed (never used twice)
  // Which blocks of texels are wholly transparent (0 not looked at yet, 1 yes, 2 no), for the
  // version blockVersion; filled in as draws ask.
  mutable std::vector<uint8_t> blockState;
  mutable uint64_t blockVersion = 0;
};

struct DevVertexBuffer {
  std::vector<DevVertex> vertices;
};

struct DevIndexBuffer {
  std::vector<uint16_t> indices;
};

namespace {

constexpr int kWidth = kGfxScreenWidth;
constexpr int kHeight = kGfxScreenHeight;
constexpr int kSoftwareMaxTexture = 4096;

// An axis-aligned rectangle whose texture coordinates vary along x (u) and y (v) only: the two
// triangles of every quad the renderer draws. Pixel centres lie on whole coordinates; a pixel is
// covered when x0 <= px < x1 and y0 <= py < y1.
struct RectQuad {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
  uint32_t colour;
};

// Pixel rectangle, right and bottom exclusive; empty when left >= right or top >= bottom.
struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return left >= right || top >= bottom; }
  void Add(const Box& other) {
    if (other.Empty()) return;
    if (Empty()) {
      *this = other;
      return;
    }
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
  }
  bool Meets(const Box& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
};

// A few disjoint rectangles: a rectangle added joins (with everything it then meets) any that it
// meets, or, when there are already the most, the one it grows least.
struct Region {
  static constexpr int kMostRects = 8;
  Box rects[kMostRects];
  int count = 0;
  void Add(Box box) {
    if (box.Empty()) return;
    for (;;) {
      int join = -1;
      for (int i = 0; i < count; ++i) {
        if (rects[i].Meets(box)) join = i;
      }
      if (join < 0 && count == kMostRects) {
        int64_t best = -1;
        for (int i = 0; i < count; ++i) {
          Box grown = rects[i];
          grown.Add(box);
          int64_t growth = int64_t(grown.right - grown.left) * (grown.bottom - grown.top) -
                           int64_t(rects[i].right - rects[i].left) * (rects[i].bottom - rects[i].top);
          if (best < 0 || growth < best) {
            best = growth;
            join = i;
          }
        }
      }
      if (join < 0) break;
      box.Add(rects[join]);
      rects[join] = rects[--count];
    }
    rects[count++] = box;
  }
};

// Pixels kept as cells of 8 x 8: a cell stands for every pixel in it, so the set holds at least
// the pixels added and never many more.
struct CellSet {
  static constexpr int kCell = 8;
  static constexpr int kColumns = (kWidth + kCell - 1) / kCell;
  static constexpr int kRows = (kHeight + kCell - 1) / kCell;
  // Beyond this many rectangles, Rects joins them into a Region's few.
  static constexpr int kMostRects = 64;
  uint8_t cells[kRows][kColumns] = {};
  bool any = false;

  void Clear() {
    if (any) std::memset(cells, 0, sizeof cells);
    any = false;
  }
  void AddAll() {
    std::memset(cells, 1, sizeof cells);
    any = true;
  }
  void Add(const Box& box) {
    Box cut = {std::max(box.left, 0), std::max(box.top, 0), std::min(box.right, kWidth),
               std::min(box.bottom, kHeight)};
    if (cut.Empty()) return;
    const int first = cut.left / kCell, last = (cut.right - 1) / kCell;
    for (int row = cut.top / kCell; row <= (cut.bottom - 1) / kCell; ++row) {
      std::memset(&cells[row][first], 1, size_t(last - first + 1));
    }
    any = true;
  }
  // Columns left to right - 1 of pixel row y.
  void AddRow(int y, int left, int right) { Add(Box{left, y, right, y + 1}); }
  // The runs of cells of one row of cells, as pixel columns; returns how many.
  int Runs(int row, int (*runs)[2]) const {
    int count = 0;
    const uint8_t* line = cells[row];
    for (int column = 0; column < kColumns;) {
      if (!line[column]) {
        ++column;
        continue;
      }
      int end = column;
      while (end < kColumns && line[end]) ++end;
      runs[count][0] = column * kCell;
      runs[count][1] = std::min(end * kCell, kWidth);
      ++count;
      column = end;
    }
    return count;
  }
  // The set as disjoint rectangles: each row's runs, a run joined with the same run of the row
  // above. Very many of them are joined into a few larger ones.
  void Rects(std::vector<Box>* out) const {
    out->clear();
    if (!any) return;
    size_t openFrom = 0;  // rectangles that reach the row above start here
    int runs[kColumns][2];
    for (int row = 0; row < kRows; ++row) {
      const int top = row * kCell, bottom = std::min(top + kCell, kHeight);
      const int count = Runs(row, runs);
      const size_t rowStart = out->size();
      for (int r = 0; r < count; ++r) {
        bool joined = false;
        for (size_t i = openFrom; i < rowStart; ++i) {
          Box& box = (*out)[i];
          if (box.bottom == top && box.left == runs[r][0] && box.right == runs[r][1]) {
            box.bottom = bottom;
            joined = true;
            break;
          }
        }
        if (!joined) out->push_back(Box{runs[r][0], top, runs[r][1], bottom});
      }
      // Rectangles not continued in this row are closed: move the continued ones behind them.
      size_t keep = openFrom;
      for (size_t i = openFrom; i < out->size(); ++i) {
        if ((*out)[i].bottom == bottom) continue;
        std::swap((*out)[keep++], (*out)[i]);
      }
      openFrom = keep;
    }
    if (out->size() > size_t(kMostRects)) {
      Region few;
      for (const Box& box : *out) few.Add(box);
      out->clear();
      for (int i = 0; i < few.count; ++i) out->push_back(few.rects[i]);
    }
  }
};

// One recorded primitive with the states it is drawn under: a rectangle, a triangle or a clear.
struct Primitive {
  enum Kind : int { RECT, TRIANGLE, CLEAR } kind = RECT;
  DevTexture* texture = nullptr;
  uint64_t version = 0;
  DevFilter filter = DEV_FILTER_POINT;
  DevAddress address = DEV_ADDRESS_WRAP;
  RectQuad quad = {};       // RECT
  DevVertex corners[3] = {};  // TRIANGLE
  uint32_t colour = 0;      // CLEAR
  Box box;                  // every pixel it can touch
};

// A draw of a scene: what it was given and the primitives it made (first, count in the scene's
// list). A draw given the same as the draw at its place in the last scene makes the same
// primitives again.
struct DrawRecord {
  std::vector<uint8_t> given;  // the vertices and indices
  int vertexCount = 0;
  int triangleCount = 0;
  DevTexture* texture = nullptr;
  uint64_t version = 0;
  DevFilter filter = DEV_FILTER_POINT;
  DevAddress address = DEV_ADDRESS_WRAP;
  size_t first = 0;
  size_t count = 0;
};

struct DeviceState {
  bool running = false;
  std::vector<uint32_t> frame;        // the picture being drawn
  std::vector<uint32_t> previous;     // the picture at the end of the last scene
  std::vector<uint32_t> presented;    // the last presented picture
  bool presentedValid = false;
  bool sceneOpen = false;
  DevTexture* texture = nullptr;
  DevFilter filter = DEV_FILTER_POINT;
  DevAddress address = DEV_ADDRESS_WRAP;
  bool depthTest = true;
  int maxTexture = kSoftwareMaxTexture;
  DevStats current;
  DevStats last;
  std::vector<DevTexture*> textures;  // every live texture
  std::vector<int> sampleColumns;     // software scratch: texel column per pixel column
  std::vector<int> sampleColumns2;
  std::vector<int> sampleRows;
  std::vector<int> sampleWeights;
  Box scissor = {0, 0, kWidth, kHeight};  // what the rasterizer may touch
  // Recording: this scene's primitives, the last scene's, and what is known about the picture.
  std::vector<Primitive> scene;
  std::vector<Primitive> lastScene;
  // Each draw of this scene and of the last one, in order (see RecordDraw); the records beyond
  // the counts are kept for their memory.
  std::vector<DrawRecord> draws;
  std::vector<DrawRecord> lastDraws;
  size_t drawCount = 0;
  size_t lastDrawCount = 0;
  size_t matchFrom = 0;  // the last scene's draw after the one the last draw matched
  size_t drawnEarly = 0;   // primitives of this scene already drawn (a texture changed meanwhile)
  bool lastKnown = false;  // lastScene and previous describe the picture as it is
  CellSet unsettled;       // pixels the last scene changed
  CellSet unpresented;     // pixels changed since the last present
  CellSet toDraw;          // this scene's share of the picture to draw
  std::vector<Box> rects;  // scratch: a cell set as rectangles
  uint64_t versions = 0;
  bool drawWhole = false;  // tests: every scene drawn whole, the reference picture
};
DeviceState g_device;

// ---- Pixel arithmetic ----

// x * m / 255, rounded, for bytes.
inline uint32_t MulDiv255(uint32_t x, uint32_t m) {
  uint32_t t = x * m + 128;
  return (t + (t >> 8)) >> 8;
}

inline uint32_t Modulate(uint32_t texel, uint32_t colour) {
  return (MulDiv255(texel >> 24, colour >> 24) << 24) |
         (MulDiv255((texel >> 16) & 255, (colour >> 16) & 255) << 16) |
         (MulDiv255((texel >> 8) & 255, (colour >> 8) & 255) << 8) |
         MulDiv255(texel & 255, colour & 255);
}

// result = source x a + frame x (1 - a), each channel rounded once; the picture stays opaque.
// Red and blue are worked on together in the two halves of one word.
inline void Blend(uint32_t* destination, uint32_t source) {
  uint32_t a = source >> 24;
  if (a == 255) {
    *destination = source;
    return;
  }
  if (a == 0) return;
  uint32_t d = *destination, inverse = 255 - a;
  uint32_t rb = (source & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * inverse + 0x00800080u;
  uint32_t g = ((source >> 8) & 0xFFu) * a + ((d >> 8) & 0xFFu) * inverse + 0x80u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  g = ((g + (g >> 8)) >> 8) & 0xFFu;
  *destination = 0xFF000000u | rb | (g << 8);
}

// Blends a run of texels whose alpha is first scaled by alphaScale (255 keeps it), exactly as
// Blend does pixel by pixel; with SSE2 four pixels at a time, with the same arithmetic, so that
// every machine makes the same picture.
void BlendSpan(uint32_t* row, const uint32_t* in, int count, uint32_t alphaScale) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i round = _mm_set1_epi16(0x80);
  const __m128i full = _mm_set1_epi16(0xFF);
  const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
  const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
  const __m128i scale = _mm_set1_epi16(short(alphaScale));
  for (; i + 4 <= count; i += 4) {
    __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    __m128i alphas = _mm_and_si128(source, alphaMask);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, zero)) == 0xFFFF) continue;
    if (alphaScale == 255 && _mm_movemask_epi8(_mm_cmpeq_epi32(alphas, alphaMask)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), source);
      continue;
    }
    __m128i destination = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
    __m128i result[2];
    for (int half = 0; half < 2; ++half) {
      __m128i s16 = half ? _mm_unpackhi_epi8(source, zero) : _mm_unpacklo_epi8(source, zero);
      __m128i d16 = half ? _mm_unpackhi_epi8(destination, zero) : _mm_unpacklo_epi8(destination, zero);
      __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
      // a = a * scale / 255, rounded as MulDiv255 does.
      __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, scale), round);
      a = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
      __m128i inverse = _mm_sub_epi16(full, a);
      t = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s16, a), _mm_mullo_epi16(d16, inverse)), round);
      result[half] = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    }
    // Pixels whose scaled alpha is 0 keep the frame as it was; the others come out opaque.
    __m128i blended = _mm_or_si128(_mm_packus_epi16(result[0], result[1]), opaque);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), blended);
  }
#endif
  for (; i < count; ++i) {
    uint32_t t = in[i];
    Blend(row + i, (t & 0x00FFFFFFu) | (MulDiv255(t >> 24, alphaScale) << 24));
  }
}

inline int Address(int i, int size, DevAddress address) {
  if (static_cast<unsigned>(i) < static_cast<unsigned>(size)) return i;  // inside: either mode
  if (address == DEV_ADDRESS_CLAMP) return i < 0 ? 0 : (i >= size ? size - 1 : i);
  int m = i % size;
  return m < 0 ? m + size : m;
}

inline uint32_t Lerp(uint32_t a, uint32_t b, int w) {  // w in 0..256
  uint32_t inverse = uint32_t(256 - w), weight = uint32_t(w);
  uint32_t rb = ((a & 0x00FF00FFu) * inverse + (b & 0x00FF00FFu) * weight + 0x00800080u) >> 8;
  uint32_t ag = (((a >> 8) & 0x00FF00FFu) * inverse + ((b >> 8) & 0x00FF00FFu) * weight + 0x00800080u) >> 8;
  return (rb & 0x00FF00FFu) | ((ag & 0x00FF00FFu) << 8);
}

// Bilinear sample at texel-space position (tu, tv) (texel centres at whole numbers + 0.5).
uint32_t SampleLinear(const DevTexture* t, double u, double v, DevAddress address) {
  double tu = u * t->width - 0.5, tv = v * t->height - 0.5;
  double fu = std::floor(tu), fv = std::floor(tv);
  int x0 = int(fu), y0 = int(fv);
  int wu = int((tu - fu) * 256 + 0.5), wv = int((tv - fv) * 256 + 0.5);
  int xa = Address(x0, t->width, address), xb = Address(x0 + 1, t->width, address);
  int ya = Address(y0, t->height, address), yb = Address(y0 + 1, t->height, address);
  const uint32_t* rowA = t->texels.data() + size_t(ya) * t->width;
  const uint32_t* rowB = t->texels.data() + size_t(yb) * t->width;
  return Lerp(Lerp(rowA[xa], rowA[xb], wu), Lerp(rowB[xa], rowB[xb], wu), wv);
}

uint32_t SampleNearest(const DevTexture* t, double u, double v, DevAddress address) {
  int x = Address(int(std::floor(u * t->width)), t->width, address);
  int y = Address(int(std::floor(v * t->height)), t->height, address);
  return t->texels[size_t(y) * t->width + x];
}

// ---- Software rasterizer ----

// Every texel of columns x0..x1 and rows y0..y1 (inside the texture) has alpha 0, so drawing
// them changes nothing whatever the tint: looked at in blocks of 16 x 16, each once per version.
bool TexelsClear(const DevTexture* t, int x0, int y0, int x1, int y1) {
  constexpr int kBlock = 16;
  const int columns = (t->width + kBlock - 1) / kBlock, rows = (t->height + kBlock - 1) / kBlock;
  if (t->blockVersion != t->version || t->blockState.size() != size_t(columns) * rows) {
    t->blockState.assign(size_t(columns) * rows, 0);
    t->blockVersion = t->version;
  }
  for (int by = y0 / kBlock; by <= y1 / kBlock; ++by) {
    for (int bx = x0 / kBlock; bx <= x1 / kBlock; ++bx) {
      uint8_t& state = t->blockState[size_t(by) * columns + bx];
      if (state == 0) {
        state = 1;
        const int right = std::min(t->width, (bx + 1) * kBlock);
        const int bottom = std::min(t->height, (by + 1) * kBlock);
        for (int y = by * kBlock; y < bottom && state == 1; ++y) {
          const uint32_t* texel = t->texels.data() + size_t(y) * t->width;
          for (int x = bx * kBlock; x < right; ++x) {
            if (texel[x] >> 24) {
              state = 2;
              break;
            }
          }
        }
      }
      if (state == 2) return false;
    }
  }
  return true;
}

void RasterRect(const RectQuad& q, const DevTexture* texture) {
  const Box& scissor = g_device.scissor;
  int left = std::max(scissor.left, int(std::ceil(q.x0)));
  int right = std::min(scissor.right, int(std::ceil(q.x1)));
  int top = std::max(scissor.top, int(std::ceil(q.y0)));
  int bottom = std::min(scissor.bottom, int(std::ceil(q.y1)));
  if (left >= right || top >= bottom) return;
  uint32_t* frame = g_device.frame.data();
  bool white = q.colour == 0xFFFFFFFFu;
  if (texture == nullptr) {
    for (int y = top; y < bottom; ++y) {
      uint32_t* row = frame + size_t(y) * kWidth;
      for (int x = left; x < right; ++x) Blend(row + x, q.colour);
    }
    return;
  }
  double dudx = (double(q.u1) - q.u0) / (double(q.x1) - q.x0);
  double dvdy = (double(q.v1) - q.v0) / (double(q.y1) - q.y0);
  int span = right - left;
  const int tw = texture->width, th = texture->height;
  // How each texel becomes the source pixel: unchanged, alpha scaled, or every channel.
  enum { kTexelAsIs, kTexelAlpha, kTexelModulate };
  int mode = white ? kTexelAsIs : (q.colour & 0x00FFFFFFu) == 0x00FFFFFFu ? kTexelAlpha : kTexelModulate;
  uint32_t tintAlpha = q.colour >> 24;
  if (g_device.filter == DEV_FILTER_POINT) {
    std::vector<int>& columns = g_device.sampleColumns;
    std::vector<int>& rows = g_device.sampleRows;
    columns.resize(size_t(span));
    rows.resize(size_t(bottom - top));
    bool contiguous = true;  // one texel per pixel, left to right, no wrap
    int firstColumn = tw, lastColumn = 0, firstRow = th, lastRow = 0;
    for (int i = 0; i < span; ++i) {
      double u = q.u0 + (left + i - double(q.x0)) * dudx;
      int column = Address(int(std::floor(u * tw)), tw, g_device.address);
      columns[size_t(i)] = column;
      if (i > 0 && column != columns[size_t(i) - 1] + 1) contiguous = false;
      firstColumn = std::min(firstColumn, column);
      lastColumn = std::max(lastColumn, column);
    }
    for (int y = top; y < bottom; ++y) {
      double v = q.v0 + (y - double(q.y0)) * dvdy;
      int row = Address(int(std::floor(v * th)), th, g_device.address);
      rows[size_t(y - top)] = row;
      firstRow = std::min(firstRow, row);
      lastRow = std::max(lastRow, row);
    }
    // NOTE: a wholly transparent part (the holes of a frame drawn over the picture) is skipped.
    if (TexelsClear(texture, firstColumn, firstRow, lastColumn, lastRow)) return;
    for (int y = top; y < bottom; ++y) {
      const uint32_t* texels = texture->texels.data() + size_t(rows[size_t(y - top)]) * tw;
      uint32_t* row = frame + size_t(y) * kWidth + left;
      const int* column = columns.data();
      if (contiguous) {
        const uint32_t* in = texels + column[0];
        if (mode == kTexelAsIs || mode == kTexelAlpha) {
          BlendSpan(row, in, span, mode == kTexelAsIs ? 255u : tintAlpha);
        } else {
          for (int i = 0; i < span; ++i) Blend(row + i, Modulate(in[i], q.colour));
        }
      } else {
        for (int i = 0; i < span; ++i) {
          uint32_t t = texels[column[i]];
          Blend(row + i, mode == kTexelAsIs ? t : Modulate(t, q.colour));
        }
      }
    }
    return;
  }
  // Bilinear: per column the two texel columns and the weight, per row the same for rows.
  std::vector<int>& columnA = g_device.sampleColumns;
  std::vector<int>& columnB = g_device.sampleColumns2;
  std::vector<int>& weights = g_device.sampleWeights;
  columnA.resize(size_t(span));
  columnB.resize(size_t(span));
  weights.resize(size_t(span));
  for (int i = 0; i < span; ++i) {
    double tu = (q.u0 + (left + i - double(q.x0)) * dudx) * tw - 0.5;
    double fu = std::floor(tu);
    columnA[size_t(i)] = Address(int(fu), tw, g_device.address);
    columnB[size_t(i)] = Address(int(fu) + 1, tw, g_device.address);
    weights[size_t(i)] = int((tu - fu) * 256 + 0.5);
  }
  for (int y = top; y < bottom; ++y) {
    double tv = (q.v0 + (y - double(q.y0)) * dvdy) * th - 0.5;
    double fv = std::floor(tv);
    int wv = int((tv - fv) * 256 + 0.5);
    const uint32_t* rowA = texture->texels.data() + size_t(Address(int(fv), th, g_device.address)) * tw;
    const uint32_t* rowB = texture->texels.data() + size_t(Address(int(fv) + 1, th, g_device.address)) * tw;
    uint32_t* row = frame + size_t(y) * kWidth + left;
    for (int i = 0; i < span; ++i) {
      uint32_t texel = Lerp(Lerp(rowA[columnA[size_t(i)]], rowA[columnB[size_t(i)]], weights[size_t(i)]),
                            Lerp(rowB[columnA[size_t(i)]], rowB[columnB[size_t(i)]], weights[size_t(i)]), wv);
      Blend(row + i, white ? texel : Modulate(texel, q.colour));
    }
  }
}

// Two triangles that split an axis-aligned rectangle along a diagonal, with one colour and
// texture coordinates that follow x and y alone.
bool AsRectangle(const DevVertex* t[6], RectQuad* quad) {
  float minX = t[0]->x, maxX = t[0]->x, minY = t[0]->y, maxY = t[0]->y;
  for (int i = 1; i < 6; ++i) {
    minX = std::min(minX, t[i]->x);
    maxX = std::max(maxX, t[i]->x);
    minY = std::min(minY, t[i]->y);
    maxY = std::max(maxY, t[i]->y);
  }
  if (!(minX < maxX) || !(minY < maxY)) return false;
  bool haveU[2] = {false, false}, haveV[2] = {false, false};
  float us[2] = {0, 0}, vs[2] = {0, 0};
  int corners[2] = {0, 0};  // bit mask of the corners each triangle touches
  for (int i = 0; i < 6; ++i) {
    const DevVertex* v = t[i];
    if (v->diffuse != t[0]->diffuse) return false;
    if ((v->x != minX && v->x != maxX) || (v->y != minY && v->y != maxY)) return false;
    int cx = v->x == maxX, cy = v->y == maxY;
    if (haveU[cx] && us[cx] != v->u) return false;
    if (haveV[cy] && vs[cy] != v->v) return false;
    haveU[cx] = haveV[cy] = true;
    us[cx] = v->u;
    vs[cy] = v->v;
    corners[i / 3] |= 1 << (cx | (cy << 1));
  }
  // Each triangle has three distinct corners and the corners they miss lie opposite each other.
  int missing[2];
  for (int k = 0; k < 2; ++k) {
    int m = 15 & ~corners[k];
    if (m != 1 && m != 2 && m != 4 && m != 8) return false;
    missing[k] = m == 1 ? 0 : m == 2 ? 1 : m == 4 ? 2 : 3;
  }
  if (missing[0] != (missing[1] ^ 3)) return false;
  *quad = {minX, minY, maxX, maxY, us[0], vs[0], us[1], vs[1], t[0]->diffuse};
  return true;
}

// Any other triangle: edge functions with the top-left rule, attributes interpolated linearly.
void RasterTriangle(const DevVertex& a, const DevVertex& b, const DevVertex& c,
                    const DevTexture* texture) {
  double area = (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
  if (area == 0) return;
  const DevVertex* v[3] = {&a, &b, &c};
  if (area < 0) {
    std::swap(v[1], v[2]);
    area = -area;
  }
  const Box& scissor = g_device.scissor;
  int left = std::max(scissor.left, int(std::ceil(std::min({a.x, b.x, c.x}))));
  int right = std::min(scissor.right - 1, int(std::floor(std::max({a.x, b.x, c.x}))));
  int top = std::max(scissor.top, int(std::ceil(std::min({a.y, b.y, c.y}))));
  int bottom = std::min(scissor.bottom - 1, int(std::floor(std::max({a.y, b.y, c.y}))));
  auto edge = [](const DevVertex* p, const DevVertex* q, double x, double y) {
    return (double(q->x) - p->x) * (y - p->y) - (double(q->y) - p->y) * (x - p->x);
  };
  // A pixel on an edge belongs to the triangle when the edge is a top or a left edge.
  auto owns = [](const DevVertex* p, const DevVertex* q) {
    double dx = double(q->x) - p->x, dy = double(q->y) - p->y;
    return (dy == 0 && dx < 0) || dy > 0;
  };
  bool ownEdge[3] = {owns(v[1], v[2]), owns(v[2], v[0]), owns(v[0], v[1])};
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      double w0 = edge(v[1], v[2], x, y), w1 = edge(v[2], v[0], x, y), w2 = edge(v[0], v[1], x, y);
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      if ((w0 == 0 && !ownEdge[0]) || (w1 == 0 && !ownEdge[1]) || (w2 == 0 && !ownEdge[2])) continue;
      double l0 = w0 / area, l1 = w1 / area, l2 = w2 / area;
      uint32_t colour = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        double channel = l0 * ((v[0]->diffuse >> shift) & 255) + l1 * ((v[1]->diffuse >> shift) & 255) +
                         l2 * ((v[2]->diffuse >> shift) & 255);
        colour |= uint32_t(std::min(255.0, channel + 0.5)) << shift;
      }
      uint32_t source = colour;
      if (texture != nullptr) {
        double u = l0 * v[0]->u + l1 * v[1]->u + l2 * v[2]->u;
        double tv = l0 * v[0]->v + l1 * v[1]->v + l2 * v[2]->v;
        uint32_t texel = g_device.filter == DEV_FILTER_POINT
                             ? SampleNearest(texture, u, tv, g_device.address)
                             : SampleLinear(texture, u, tv, g_device.address);
        source = Modulate(texel, colour);
      }
      Blend(&g_device.frame[size_t(y) * kWidth + x], source);
    }
  }
}

// ---- Recording ----

int ClampToScreen(double value, int limit) {
  if (!(value > 0)) return 0;  // NaN as well
  return value > limit ? limit : int(value);
}

Box RectBox(const RectQuad& q) {
  return Box{ClampToScreen(std::ceil(double(q.x0)), kWidth), ClampToScreen(std::ceil(double(q.y0)), kHeight),
             ClampToScreen(std::ceil(double(q.x1)), kWidth), ClampToScreen(std::ceil(double(q.y1)), kHeight)};
}

Box TriangleBox(const DevVertex& a, const DevVertex& b, const DevVertex& c) {
  double minX = std::min({double(a.x), double(b.x), double(c.x)});
  double maxX = std::max({double(a.x), double(b.x), double(c.x)});
  double minY = std::min({double(a.y), double(b.y), double(c.y)});
  double maxY = std::max({double(a.y), double(b.y), double(c.y)});
  return Box{ClampToScreen(std::ceil(minX), kWidth), ClampToScreen(std::ceil(minY), kHeight),
             ClampToScreen(std::floor(maxX) + 1, kWidth), ClampToScreen(std::floor(maxY) + 1, kHeight)};
}

// Two primitives draw the same pixels (compared byte for byte: equal bytes draw alike).
bool SamePrimitive(const Primitive& a, const Primitive& b) {
  if (a.kind != b.kind || a.texture != b.texture || a.version != b.version ||
      a.filter != b.filter || a.address != b.address) {
    return false;
  }
  switch (a.kind) {
    case Primitive::RECT: return std::memcmp(&a.quad, &b.quad, sizeof a.quad) == 0;
    case Primitive::TRIANGLE: return std::memcmp(a.corners, b.corners, sizeof a.corners) == 0;
    case Primitive::CLEAR: return a.colour == b.colour;
  }
  return false;
}

void Execute(const Primitive& primitive) {
  g_device.texture = primitive.texture;
  g_device.filter = primitive.filter;
  g_device.address = primitive.address;
  switch (primitive.kind) {
    case Primitive::RECT: RasterRect(primitive.quad, primitive.texture); break;
    case Primitive::TRIANGLE:
      RasterTriangle(primitive.corners[0], primitive.corners[1], primitive.corners[2],
                     primitive.texture);
      break;
    case Primitive::CLEAR: {
      const Box& box = g_device.scissor;
      for (int y = box.top; y < box.bottom; ++y) {
        uint32_t* row = g_device.frame.data() + size_t(y) * kWidth;
        std::fill(row + box.left, row + box.right, primitive.colour | 0xFF000000u);
      }
      break;
    }
  }
}

// Draws primitives [first, last) of the list inside the region, then restores the states.
void ExecuteRange(const std::vector<Primitive>& list, size_t first, size_t last, const Box& region) {
  if (region.Empty() || first >= last) return;
  DevTexture* texture = g_device.texture;
  DevFilter filter = g_device.filter;
  DevAddress address = g_device.address;
  g_device.scissor = region;
  for (size_t i = first; i < last; ++i) {
    const Primitive& primitive = list[i];
    if (!primitive.box.Meets(region)) continue;
    Box clipped = {std::max(region.left, primitive.box.left), std::max(region.top, primitive.box.top),
                   std::min(region.right, primitive.box.right), std::min(region.bottom, primitive.box.bottom)};
    g_device.scissor = clipped;
    Execute(primitive);
  }
  g_device.scissor = Box{0, 0, kWidth, kHeight};
  g_device.texture = texture;
  g_device.filter = filter;
  g_device.address = address;
}

Primitive Stamp(Primitive::Kind kind) {
  Primitive primitive;
  primitive.kind = kind;
  primitive.texture = g_device.texture;
  primitive.version = g_device.texture ? g_device.texture->version : 0;
  primitive.filter = g_device.filter;
  primitive.address = g_device.address;
  return primitive;
}

// Splits a draw into primitives, pairing triangles into rectangles the way the rasterizer
// always has: two in a row that split an axis-aligned rectangle become one.
void Record(const DevVertex* base, int vertexCount, const uint16_t* indices, int triangleCount,
            std::vector<Primitive>* out) {
  auto vertex = [&](int i) -> const DevVertex* {
    int index = indices[i];
    return index < vertexCount ? base + index : nullptr;
  };
  for (int t = 0; t < triangleCount;) {
    if (t + 1 < triangleCount) {
      const DevVertex* six[6];
      bool all = true;
      for (int i = 0; i < 6; ++i) all = (six[i] = vertex(3 * t + i)) != nullptr && all;
      RectQuad quad;
      if (all && AsRectangle(six, &quad)) {
        Primitive primitive = Stamp(Primitive::RECT);
        primitive.quad = quad;
        primitive.box = RectBox(quad);
        if (!primitive.box.Empty()) out->push_back(primitive);
        t += 2;
        continue;
      }
    }
    const DevVertex* a = vertex(3 * t);
    const DevVertex* b = vertex(3 * t + 1);
    const DevVertex* c = vertex(3 * t + 2);
    if (a && b && c) {
      Primitive primitive = Stamp(Primitive::TRIANGLE);
      primitive.corners[0] = *a;
      primitive.corners[1] = *b;
      primitive.corners[2] = *c;
      primitive.box = TriangleBox(*a, *b, *c);
      if (!primitive.box.Empty()) out->push_back(primitive);
    }
    ++t;
  }
}

// Records a draw into the scene. NOTE: most draws of a scene are those of the last one over
// again (a menu that stands still): they copy the primitives the last scene made from them
// instead of pairing their triangles again. A draw is looked for among the next few of the last
// scene after the one the draw before it matched, so that a draw more or less on the way does
// not stop the matching.
void RecordDraw(const DevVertex* base, int vertexCount, const uint16_t* indices,
                int triangleCount) {
  const size_t vertexBytes = size_t(vertexCount) * sizeof(DevVertex);
  const size_t indexBytes = size_t(triangleCount) * 3 * sizeof(uint16_t);
  const size_t place = g_device.drawCount++;
  if (place == g_device.draws.size()) g_device.draws.emplace_back();
  DrawRecord& draw = g_device.draws[place];
  draw.vertexCount = vertexCount;
  draw.triangleCount = triangleCount;
  draw.texture = g_device.texture;
  draw.version = g_device.texture ? g_device.texture->version : 0;
  draw.filter = g_device.filter;
  draw.address = g_device.address;
  draw.given.resize(vertexBytes + indexBytes);
  std::memcpy(draw.given.data(), base, vertexBytes);
  std::memcpy(draw.given.data() + vertexBytes, indices, indexBytes);
  draw.first = g_device.scene.size();
  constexpr size_t kLookAhead = 8;
  const size_t end = std::min(g_device.lastDrawCount, g_device.matchFrom + kLookAhead);
  for (size_t k = g_device.matchFrom; k < end; ++k) {
    const DrawRecord& before = g_device.lastDraws[k];
    if (before.vertexCount == vertexCount && before.triangleCount == triangleCount &&
        before.texture == draw.texture && before.version == draw.version &&
        before.filter == draw.filter && before.address == draw.address &&
        before.given == draw.given && before.first + before.count <= g_device.lastScene.size()) {
      const auto from = g_device.lastScene.begin() + long(before.first);
      g_device.scene.insert(g_device.scene.end(), from, from + long(before.count));
      draw.count = before.count;
      g_device.matchFrom = k + 1;
      return;
    }
  }
  Record(base, vertexCount, indices, triangleCount, &g_device.scene);
  draw.count = g_device.scene.size() - draw.first;
}

// Outside a scene a draw goes straight into the picture, which the next scene then draws whole.
void DrawNow(const std::vector<Primitive>& list) {
  ExecuteRange(list, 0, list.size(), Box{0, 0, kWidth, kHeight});
  g_device.lastKnown = false;
  g_device.unpresented.AddAll();
}

// A texture is about to change or go while this scene's primitives may still use it: what is
// recorded so far is drawn now, and the scene is then drawn whole.
void DrawRecordedSoFar() {
  if (!g_device.sceneOpen || g_device.drawnEarly == g_device.scene.size()) return;
  ExecuteRange(g_device.scene, g_device.drawnEarly, g_device.scene.size(), Box{0, 0, kWidth, kHeight});
  g_device.drawnEarly = g_device.scene.size();
}

// The pixels this scene must draw: the primitives between the first and the last ones it has
// in common with the last scene, and the pixels the last scene changed.
void RegionToDraw(CellSet* region) {
  const std::vector<Primitive>& now = g_device.scene;
  const std::vector<Primitive>& before = g_device.lastScene;
  if (!g_device.lastKnown || g_device.drawnEarly > 0 || g_device.drawWhole) {
    region->AddAll();
    return;
  }
  size_t common = std::min(now.size(), before.size());
  size_t head = 0;
  while (head < common && SamePrimitive(now[head], before[head])) ++head;
  size_t tail = 0;
  while (tail < common - head &&
         SamePrimitive(now[now.size() - 1 - tail], before[before.size() - 1 - tail])) {
    ++tail;
  }
  // Between them, primitives at the same place of both lists are paired: equal pairs match
  // (the pairing keeps their order), the others and whatever is left over count.
  *region = g_device.unsettled;
  const size_t nowEnd = now.size() - tail, beforeEnd = before.size() - tail;
  size_t i = head;
  for (; i < nowEnd && i < beforeEnd; ++i) {
    if (SamePrimitive(now[i], before[i])) continue;
    region->Add(now[i].box);
    region->Add(before[i].box);
  }
  for (size_t k = i; k < nowEnd; ++k) region->Add(now[k].box);
  for (size_t k = i; k < beforeEnd; ++k) region->Add(before[k].box);
}

// Adds the pixels of the box that differ from the last scene's picture to both sets; the box
// of that picture is brought up to date.
void ChangedPixels(const Box& box, CellSet* changed, CellSet* unpresented) {
  for (int y = box.top; y < box.bottom; ++y) {
    const uint32_t* now = g_device.frame.data() + size_t(y) * kWidth;
    uint32_t* before = g_device.previous.data() + size_t(y) * kWidth;
    int left = box.left, right = box.right;
    if (std::memcmp(now + left, before + left, size_t(right - left) * 4) == 0) continue;
    while (now[left] == before[left]) ++left;
    while (now[right - 1] == before[right - 1]) --right;
    changed->AddRow(y, left, right);
    unpresented->AddRow(y, left, right);
    std::memcpy(before + left, now + left, size_t(right - left) * 4);
  }
}

}  // namespace

// ---- Textures ----

DevTexture* DevCreateTexture(int width, int height) {
  if (width <= 0 || height <= 0 || width > DevMaxTextureSize() || height > DevMaxTextureSize()) {
    return nullptr;
  }
  uint32_t* memory = static_cast<uint32_t*>(std::calloc(size_t(width) * height, sizeof(uint32_t)));
  if (memory == nullptr) return nullptr;
  DevTexture* texture = new DevTexture;
  texture->width = width;
  texture->height = height;
  texture->texels.memory = memory;
  texture->version = ++g_device.versions;
  g_device.textures.push_back(texture);
  return texture;
}

void DevReleaseTexture(DevTexture* texture) {
  if (texture == nullptr) return;
  DrawRecordedSoFar();
  if (g_device.texture == texture) g_device.texture = nullptr;
  auto& all = g_device.textures;
  all.erase(std::remove(all.begin(), all.end(), texture), all.end());
  delete texture;
}

int DevTextureWidth(const DevTexture* texture) { return texture ? texture->width : 0; }
int DevTextureHeight(const DevTexture* texture) { return texture ? texture->height : 0; }

uint32_t* DevLockTexture(DevTexture* texture, int* pitchPixels) {
  if (texture == nullptr) return nullptr;
  DrawRecordedSoFar();
  if (pitchPixels) *pitchPixels = texture->width;
  return texture->texels.data();
}

void DevUnlockTexture(DevTexture* texture) {
  if (texture != nullptr) texture->version = ++g_device.versions;
}

int DevMaxTextureSize() { return g_device.maxTexture; }

// ---- Buffers ----

DevVertexBuffer* DevCreateVertexBuffer(int capacity) {
  if (capacity <= 0) return nullptr;
  DevVertexBuffer* buffer = new DevVertexBuffer;
  buffer->vertices.resize(size_t(capacity));
  return buffer;
}

DevIndexBuffer* DevCreateIndexBuffer(int capacity) {
  if (capacity <= 0) return nullptr;
  DevIndexBuffer* buffer = new DevIndexBuffer;
  buffer->indices.resize(size_t(capacity));
  return buffer;
}

void DevReleaseVertexBuffer(DevVertexBuffer* buffer) { delete buffer; }
void DevReleaseIndexBuffer(DevIndexBuffer* buffer) { delete buffer; }
int DevVertexCapacity(const DevVertexBuffer* buffer) { return buffer ? int(buffer->vertices.size()) : 0; }
int DevIndexCapacity(const DevIndexBuffer* buffer) { return buffer ? int(buffer->indices.size()) : 0; }

DevVertex* DevLockVertices(DevVertexBuffer* buffer, int first, int count) {
  if (buffer == nullptr || first < 0 || count < 0 || size_t(first) + count > buffer->vertices.size()) {
    return nullptr;
  }
  return buffer->vertices.data() + first;
}
void DevUnlockVertices(DevVertexBuffer*) {}

uint16_t* DevLockIndices(DevIndexBuffer* buffer, int first, int count) {
  if (buffer == nullptr || first < 0 || count < 0 || size_t(first) + count > buffer->indices.size()) {
    return nullptr;
  }
  return buffer->indices.data() + first;
}
void DevUnlockIndices(DevIndexBuffer*) {}

// ---- States and drawing ----

void DevSetTexture(DevTexture* texture) {
  g_device.texture = texture;
  ++g_device.current.textureBinds;
}

void DevSetFilter(DevFilter filter) { g_device.filter = filter; }
void DevSetAddress(DevAddress address) { g_device.address = address; }

void DevSetDepthTest(bool on) {
  g_device.depthTest = on;
  ++g_device.current.depthStateChanges;
}

void DevDrawIndexed(DevVertexBuffer* vertices, DevIndexBuffer* indices, int baseVertex,
                    int vertexCount, int startIndex, int triangleCount) {
  if (!g_device.running || vertices == nullptr || indices == nullptr || triangleCount <= 0) return;
  if (baseVertex < 0 || vertexCount <= 0 || size_t(baseVertex) + vertexCount > vertices->vertices.size() ||
      startIndex < 0 || size_t(startIndex) + size_t(triangleCount) * 3 > indices->indices.size()) {
    return;
  }
  ++g_device.current.drawCalls;
  g_device.current.triangles += triangleCount;
  const DevVertex* base = vertices->vertices.data() + baseVertex;
  const uint16_t* list = indices->indices.data() + startIndex;
  if (g_device.sceneOpen) {
    RecordDraw(base, vertexCount, list, triangleCount);
    return;
  }
  std::vector<Primitive> now;
  Record(base, vertexCount, list, triangleCount, &now);
  DrawNow(now);
}

// ---- Frame ----

bool DevCreate() {
  DevDestroy();
  g_device.maxTexture = kSoftwareMaxTexture;
  g_device.frame.assign(size_t(kWidth) * kHeight, 0xFF000000u);
  g_device.previous = g_device.frame;
  g_device.presented = g_device.frame;
  g_device.presentedValid = false;
  g_device.texture = nullptr;
  g_device.filter = DEV_FILTER_POINT;
  g_device.address = DEV_ADDRESS_WRAP;
  g_device.depthTest = true;
  g_device.current = DevStats();
  g_device.last = DevStats();
  g_device.scene.clear();
  g_device.lastScene.clear();
  g_device.drawCount = g_device.lastDrawCount = 0;
  g_device.drawnEarly = 0;
  g_device.lastKnown = false;
  g_device.unsettled.Clear();
  g_device.unpresented.AddAll();
  g_device.running = true;
  return true;
}

void DevDestroy() {
  if (!g_device.running) return;
  g_device.texture = nullptr;
  g_device.running = false;
  g_device.sceneOpen = false;
  g_device.scene.clear();
  g_device.lastScene.clear();
  g_device.drawCount = g_device.lastDrawCount = 0;
  g_device.lastKnown = false;
  g_device.maxTexture = kSoftwareMaxTexture;
}

bool DevRunning() { return g_device.running; }

void DevClear(uint32_t colour) {
  if (!g_device.running) return;
  Primitive clear = Stamp(Primitive::CLEAR);
  clear.texture = nullptr;
  clear.version = 0;
  clear.colour = colour;
  clear.box = Box{0, 0, kWidth, kHeight};
  if (g_device.sceneOpen) {
    g_device.scene.push_back(clear);
  } else {
    DrawNow({clear});
  }
}

void DevBeginScene() {
  g_device.sceneOpen = true;
  g_device.current = DevStats();
  g_device.scene.clear();
  g_device.drawCount = 0;
  g_device.matchFrom = 0;
  g_device.drawnEarly = 0;
}

void DevEndScene() {
  if (!g_device.sceneOpen) return;
  g_device.sceneOpen = false;
  g_device.last = g_device.current;
  if (!g_device.running) return;
  CellSet& region = g_device.toDraw;
  region.Clear();
  RegionToDraw(&region);
  region.Rects(&g_device.rects);
  const size_t first = g_device.drawnEarly;
  for (const Box& box : g_device.rects) {
    ExecuteRange(g_device.scene, first, g_device.scene.size(), box);
  }
  // NOTE: what happened to the picture outside scenes is not known pixel by pixel; the whole
  // of it is compared then.
  if (!g_device.lastKnown) g_device.rects.assign(1, Box{0, 0, kWidth, kHeight});
  g_device.unsettled.Clear();
  for (const Box& box : g_device.rects) {
    ChangedPixels(box, &g_device.unsettled, &g_device.unpresented);
  }
  g_device.lastScene.swap(g_device.scene);
  g_device.scene.clear();
  g_device.lastDraws.swap(g_device.draws);
  g_device.lastDrawCount = g_device.drawCount;
  g_device.drawCount = 0;
  g_device.drawnEarly = 0;
  g_device.lastKnown = true;
}

void DevPresent() {
  if (!g_device.running) return;
  // The back buffer keeps its picture. NOTE: its alpha is always 0xFF (clears and blends make
  // it so), so the picture is copied as it is.
  // Row by row from the top, so that the rows join into bands.
  const CellSet& changed = g_device.unpresented;
  PresentChanges changes;
  int runs[CellSet::kColumns][2];
  for (int row = 0; changed.any && row < CellSet::kRows; ++row) {
    const int count = changed.Runs(row, runs);
    if (count == 0) continue;
    const int bottom = std::min((row + 1) * CellSet::kCell, kHeight);
    for (int y = row * CellSet::kCell; y < bottom; ++y) {
      const uint32_t* from = g_device.frame.data() + size_t(y) * kWidth;
      uint32_t* to = g_device.presented.data() + size_t(y) * kWidth;
      int rowLeft = kWidth, rowRight = 0;
      for (int r = 0; r < count; ++r) {
        int left = runs[r][0], right = runs[r][1];
        if (std::memcmp(from + left, to + left, size_t(right - left) * 4) == 0) continue;
        while (left < right && from[left] == to[left]) ++left;
        while (right > left && from[right - 1] == to[right - 1]) --right;
        std::memcpy(to + left, from + left, size_t(right - left) * 4);
        rowLeft = std::min(rowLeft, left);
        rowRight = std::max(rowRight, right);
      }
      changes.AddRow(y, rowLeft, rowRight);
    }
  }
  SdlPresentPicture(g_device.presented.data(), kWidth * 4, changes);
  g_device.unpresented.Clear();
  g_device.presentedValid = true;
}

const uint32_t* DevPresentedPixels() {
  if (!g_device.presentedValid) return nullptr;
  return g_device.presented.data();
}

void DevSetDrawWhole(bool whole) { g_device.drawWhole = whole; }

DevStats DevCurrentStats() { return g_device.current; }
DevStats DevLastSceneStats() { return g_device.last; }
