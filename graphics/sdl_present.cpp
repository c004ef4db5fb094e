// The picture in the game window through the window's own surface: the changed rectangle is
// copied (or scaled, nearest pixel, with black bars) into it and only that part is sent to the
// screen. Depends on: SDL2, platform/window.h.
#include "graphics/sdl_present.h"

#include <SDL.h>

#include <cstdio>   // fprintf
#include <cstring>  // memcpy, strcmp
#include <vector>

#include "platform/window.h"

namespace {

constexpr int kWidth = kGfxScreenWidth;
constexpr int kHeight = kGfxScreenHeight;

struct PresentState {
  SDL_Surface* surface = nullptr;  // the window surface last drawn into
  int width = 0;                   // its size
  int height = 0;
  // Where the picture lies in the surface, and for each picture column and row the first
  // surface column and row that shows it (one more entry: the end).
  int left = 0, top = 0, scaledWidth = 0, scaledHeight = 0;
  std::vector<int> firstColumn, firstRow;
  std::vector<int> sourceColumn;  // per surface column of the picture: the picture column
  uint64_t pixelsShown = 0;
};
PresentState g_present;

// The picture scaled to fit the surface, its aspect kept, centred.
void PlacePicture(int width, int height) {
  PresentState& p = g_present;
  if (int64_t(width) * kHeight <= int64_t(height) * kWidth) {
    p.scaledWidth = width;
    p.scaledHeight = int((int64_t(width) * kHeight + kWidth / 2) / kWidth);
  } else {
    p.scaledHeight = height;
    p.scaledWidth = int((int64_t(height) * kWidth + kHeight / 2) / kHeight);
  }
  if (p.scaledWidth < 1) p.scaledWidth = 1;
  if (p.scaledHeight < 1) p.scaledHeight = 1;
  p.left = (width - p.scaledWidth) / 2;
  p.top = (height - p.scaledHeight) / 2;
  // Surface pixel d shows picture pixel (d + 1/2) * size / scaled, rounded down.
  auto firsts = [](int size, int scaled, int offset, std::vector<int>* out) {
    out->assign(size_t(size) + 1, offset + scaled);
    for (int d = scaled - 1; d >= 0; --d) {
      int source = int((int64_t(2 * d + 1) * size) / (2 * int64_t(scaled)));
      if (source >= size) source = size - 1;
      (*out)[size_t(source)] = offset + d;
    }
    // Picture pixels that no surface pixel shows (a smaller surface) start where the next does.
    for (int s = size - 1; s >= 0; --s) {
      if ((*out)[size_t(s)] > (*out)[size_t(s) + 1]) (*out)[size_t(s)] = (*out)[size_t(s) + 1];
    }
  };
  firsts(kWidth, p.scaledWidth, p.left, &p.firstColumn);
  firsts(kHeight, p.scaledHeight, p.top, &p.firstRow);
  p.sourceColumn.assign(size_t(p.scaledWidth), 0);
  for (int d = 0; d < p.scaledWidth; ++d) {
    int source = int((int64_t(2 * d + 1) * kWidth) / (2 * int64_t(p.scaledWidth)));
    p.sourceColumn[size_t(d)] = source < kWidth ? source : kWidth - 1;
  }
}

bool SameLayout(const SDL_PixelFormat* format) {
  return format->BytesPerPixel == 4 && format->Rmask == 0x00FF0000u &&
         format->Gmask == 0x0000FF00u && format->Bmask == 0x000000FFu;
}

// Copies the picture's rectangle into the surface: one for one, or scaled.
SDL_Rect Draw(SDL_Surface* surface, const uint32_t* pixels, int pitchBytes, const GfxRect& r) {
  const PresentState& p = g_present;
  const bool oneToOne = p.scaledWidth == kWidth && p.scaledHeight == kHeight;
  const int x0 = p.firstColumn[size_t(r.left)], x1 = p.firstColumn[size_t(r.right)];
  const int y0 = p.firstRow[size_t(r.top)], y1 = p.firstRow[size_t(r.bottom)];
  SDL_Rect out = {x0, y0, x1 - x0, y1 - y0};
  if (out.w <= 0 || out.h <= 0) return out;
  const SDL_PixelFormat* format = surface->format;
  const bool direct = SameLayout(format);
  uint8_t* base = static_cast<uint8_t*>(surface->pixels);
  std::vector<uint32_t> line;
  int sourceRow = r.top;
  for (int y = y0; y < y1; ++y) {
    while (sourceRow + 1 < r.bottom && p.firstRow[size_t(sourceRow) + 1] <= y) ++sourceRow;
    const uint32_t* in =
        reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) +
                                          size_t(sourceRow) * size_t(pitchBytes));
    const uint32_t* row = in + r.left;
    if (!oneToOne) {
      line.resize(size_t(out.w));
      for (int x = x0; x < x1; ++x) line[size_t(x - x0)] = in[p.sourceColumn[size_t(x - p.left)]];
      row = line.data();
    }
    uint8_t* target = base + size_t(y) * size_t(surface->pitch) + size_t(x0) * format->BytesPerPixel;
    if (direct) {
      std::memcpy(target, row, size_t(out.w) * 4);
    } else {
      SDL_ConvertPixels(out.w, 1, SDL_PIXELFORMAT_ARGB8888, row, out.w * 4, format->format,
                        target, surface->pitch);
    }
  }
  return out;
}

}  // namespace

void PresentChanges::AddRow(int y, int left, int right) {
  if (left >= right) return;
  if (count > 0) {
    GfxRect& last = bands[count - 1];
    bool touches = last.bottom == y && left < last.right && last.left < right;
    if (touches || count == kMostBands) {
      if (left < last.left) last.left = left;
      if (right > last.right) last.right = right;
      if (y + 1 > last.bottom) last.bottom = y + 1;
      return;
    }
  }
  bands[count++] = GfxRect{left, y, right, y + 1};
}

void PresentChanges::AddRect(const GfxRect& rect) {
  if (rect.left >= rect.right || rect.top >= rect.bottom) return;
  if (count == kMostBands) {
    GfxRect& last = bands[count - 1];
    if (rect.left < last.left) last.left = rect.left;
    if (rect.top < last.top) last.top = rect.top;
    if (rect.right > last.right) last.right = rect.right;
    if (rect.bottom > last.bottom) last.bottom = rect.bottom;
    return;
  }
  bands[count++] = rect;
}

bool SdlPresentPicture(const uint32_t* pixels, int pitchBytes, const PresentChanges& changes) {
  SDL_Window* window = PlatformSdlWindow();
  if (window == nullptr || pixels == nullptr) return false;
  // NOTE: left to itself SDL backs the window surface with an OpenGL texture whenever OpenGL
  // exists, and without a GPU that is a software rasterizer drawing the whole window every
  // time; the platform's own framebuffer (shared memory under X11) copies only what changed.
  // SDL_FRAMEBUFFER_ACCELERATION in the environment still decides.
  // NOTE: X11 only: SDL's Wayland driver has no framebuffer of its own, and without acceleration
  // it gives no window surface at all (the window would never be shown).
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && std::strcmp(driver, "x11") == 0) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return false;
  PresentState& p = g_present;
  // NOTE: a new or resized surface holds nothing yet, and an uncovered window shows what its
  // surface last sent only once it is sent again.
  bool whole = WindowTakeUncovered() || surface != p.surface || surface->w != p.width ||
               surface->h != p.height;
  PresentChanges all;
  if (whole) {
    p.surface = surface;
    p.width = surface->w;
    p.height = surface->h;
    PlacePicture(p.width, p.height);
    all.AddRect(GfxRect{0, 0, kWidth, kHeight});
  }
  const PresentChanges& todo = whole ? all : changes;
  if (todo.count == 0) return true;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  if (whole && (p.scaledWidth != p.width || p.scaledHeight != p.height)) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  }
  SDL_Rect shown[PresentChanges::kMostBands];
  int count = 0;
  for (int i = 0; i < todo.count; ++i) {
    GfxRect rect = todo.bands[i];
    if (rect.left < 0) rect.left = 0;
    if (rect.top < 0) rect.top = 0;
    if (rect.right > kWidth) rect.right = kWidth;
    if (rect.bottom > kHeight) rect.bottom = kHeight;
    if (rect.left >= rect.right || rect.top >= rect.bottom) continue;
    SDL_Rect out = Draw(surface, pixels, pitchBytes, rect);
    if (out.w <= 0 || out.h <= 0) continue;
    shown[count++] = out;
    p.pixelsShown += uint64_t(rect.right - rect.left) * uint64_t(rect.bottom - rect.top);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (whole) {
    shown[0] = SDL_Rect{0, 0, p.width, p.height};
    count = 1;
  }
  if (count > 0) SDL_UpdateWindowSurfaceRects(window, shown, count);
  return true;
}

void SdlPresentShutdown() { g_present = PresentState(); }

uint64_t SdlPresentPixelsShown() { return g_present.pixelsShown; }

void SdlPresentMessageBox(const char* caption, const char* text) {
  SDL_Window* window = PlatformSdlWindow();
  if (window == nullptr ||
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr) != 0) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
  }
}
