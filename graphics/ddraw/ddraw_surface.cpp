// Surfaces of the DirectDraw-style renderer: pixel memory with the lost/restored life of a video
// surface and colour-keyed copies.
#include "graphics/ddraw/ddraw_surface.h"

#if defined(__SSE2__)
#include <emmintrin.h>  // the keyed copy, several pixels at a time
#endif

#include <cstring>  // memcpy, memset

#include "graphics/ddraw/ddraw.h"  // result codes

// NOTE: what a restored surface holds is undefined on the platform we stand in for; a fixed
// pattern makes a missing redraw visible in tests.
static const uint8_t kGarbage = 0xA5;

// Returns null only for a bad size or format; a failed allocation throws instead. The caller owns
// the result and frees it with DdReleaseSurface. At the limits, 16384 x 16384 at 4 bytes per
// pixel, the pixels take 1 GiB.
DdSurface* DdCreateSurface(int width, int height, int bytesPerPixel) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return nullptr;
  if (bytesPerPixel != 4 && bytesPerPixel != 2) return nullptr;
  DdSurface* surface = new DdSurface();
  surface->width = width;
  surface->height = height;
  surface->bytesPerPixel = bytesPerPixel;
  surface->pitch = width * bytesPerPixel;
  surface->pixels.assign(static_cast<size_t>(surface->pitch) * height, 0);
  // Left at the width and right at 0 is the empty span: the first touch of a row replaces both
  // bounds through the plain comparisons in DdTouch.
  surface->touchedLeft.assign(static_cast<size_t>(height), width);
  surface->touchedRight.assign(static_cast<size_t>(height), 0);
  // The zeroed pixels count as written, so a new surface starts touched in full.
  DdTouchRows(surface, 0, height);
  return surface;
}

// Clips the rectangle first, so callers may pass one that hangs over the edges, and one wholly
// outside changes nothing. Each row keeps a single span: touching columns 2 to 4 and then 8 to 9
// leaves 2 to 9, the gap included.
void DdTouch(DdSurface* surface, int left, int top, int right, int bottom) {
  if (!surface) return;
  if (top < 0) top = 0;
  if (bottom > surface->height) bottom = surface->height;
  if (left < 0) left = 0;
  if (right > surface->width) right = surface->width;
  if (top >= bottom || left >= right) return;
  // An empty band has to be replaced, not widened: after DdUntouch it is 0, 0, and widening that
  // for row 5 would claim rows 0 to 5.
  if (surface->touchedTop >= surface->touchedBottom) {
    surface->touchedTop = top;
    surface->touchedBottom = bottom;
  } else {
    if (top < surface->touchedTop) surface->touchedTop = top;
    if (bottom > surface->touchedBottom) surface->touchedBottom = bottom;
  }
  for (int y = top; y < bottom; ++y) {
    int& rowLeft = surface->touchedLeft[static_cast<size_t>(y)];
    int& rowRight = surface->touchedRight[static_cast<size_t>(y)];
    if (left < rowLeft) rowLeft = left;
    if (right > rowRight) rowRight = right;
  }
}

void DdTouchRows(DdSurface* surface, int top, int bottom) {
  if (surface) DdTouch(surface, 0, top, surface->width, bottom);
}

void DdUntouch(DdSurface* surface) {
  if (!surface) return;
  // Resetting the band's rows is enough, because DdTouch never widens a row without taking it into
  // the band; rows outside still hold the empty span.
  for (int y = surface->touchedTop; y < surface->touchedBottom; ++y) {
    surface->touchedLeft[static_cast<size_t>(y)] = surface->width;
    surface->touchedRight[static_cast<size_t>(y)] = 0;
  }
  surface->touchedTop = surface->touchedBottom = 0;
}

void DdReleaseSurface(DdSurface* surface) { delete surface; }

// The memory stays allocated and is overwritten, so a 32-bit pixel then reads 0xA5A5A5A5. DdFill
// and DdBlit refuse a lost surface, while DdGetPixel and DdPutPixel do not look at the flag.
void DdLoseSurface(DdSurface* surface) {
  if (!surface) return;
  surface->lost = true;
  memset(surface->pixels.data(), kGarbage, surface->pixels.size());
  DdTouchRows(surface, 0, surface->height);
}

// Clears the flag without touching the pixels: the pattern from DdLoseSurface remains until
// something is drawn over it.
uint32_t DdRestoreSurface(DdSurface* surface) {
  if (!surface) return DDRESULT_INVALIDARG;
  surface->lost = false;
  DdTouchRows(surface, 0, surface->height);
  return DDRESULT_OK;
}

// Outside the surface the answer is 0, which a caller cannot tell from a pixel holding 0.
uint32_t DdGetPixel(const DdSurface* surface, int x, int y) {
  if (!surface || x < 0 || y < 0 || x >= surface->width || y >= surface->height) return 0;
  const uint8_t* p = surface->pixels.data() + static_cast<size_t>(y) * surface->pitch +
                     static_cast<size_t>(x) * surface->bytesPerPixel;
  if (surface->bytesPerPixel == 2) return static_cast<uint32_t>(p[0] | (p[1] << 8));
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Stores the low byte first whatever the host's byte order: 0x11223344 becomes 44 33 22 11, and a
// 16-bit surface keeps just 0x3344. Positions outside are ignored.
void DdPutPixel(DdSurface* surface, int x, int y, uint32_t value) {
  if (!surface || x < 0 || y < 0 || x >= surface->width || y >= surface->height) return;
  uint8_t* p = surface->pixels.data() + static_cast<size_t>(y) * surface->pitch +
               static_cast<size_t>(x) * surface->bytesPerPixel;
  DdTouch(surface, x, y, x + 1, y + 1);
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
  if (surface->bytesPerPixel == 4) {
    p[2] = static_cast<uint8_t>(value >> 16);
    p[3] = static_cast<uint8_t>(value >> 24);
  }
}

uint32_t DdFill(DdSurface* surface, uint32_t value) {
  if (!surface) return DDRESULT_INVALIDARG;
  if (surface->lost) return DDRESULT_SURFACELOST;
  DdTouchRows(surface, 0, surface->height);
  // Row 0 goes through DdPutPixel, which knows both formats; the other rows are byte copies of it,
  // so it must be complete first.
  for (int x = 0; x < surface->width; ++x) DdPutPixel(surface, x, 0, value);
  for (int y = 1; y < surface->height; ++y)
    memcpy(surface->pixels.data() + static_cast<size_t>(y) * surface->pitch, surface->pixels.data(),
           static_cast<size_t>(surface->pitch));
  return DDRESULT_OK;
}

uint32_t DdBlit(DdSurface* destination, int dx, int dy, const DdSurface* source, int sx, int sy,
                int width, int height, bool useKey) {
  if (!destination || !source) return DDRESULT_INVALIDARG;
  // Tested before the rectangles, so a lost surface is reported even when the arguments are also
  // bad.
  if (destination->lost || source->lost) return DDRESULT_SURFACELOST;
  if (destination->bytesPerPixel != source->bytesPerPixel || width <= 0 || height <= 0 || sx < 0 ||
      sy < 0 || dx < 0 || dy < 0 || sx + width > source->width || sy + height > source->height ||
      dx + width > destination->width || dy + height > destination->height)
    return DDRESULT_INVALIDARG;
  const int bpp = source->bytesPerPixel;
  const size_t rowBytes = static_cast<size_t>(width) * bpp;
  // Marks the whole target rectangle, including pixels the key will leave alone.
  DdTouch(destination, dx, dy, dx + width, dy + height);
  for (int row = 0; row < height; ++row) {
    const uint8_t* from = source->pixels.data() + static_cast<size_t>(sy + row) * source->pitch +
                          static_cast<size_t>(sx) * bpp;
    uint8_t* to = destination->pixels.data() + static_cast<size_t>(dy + row) * destination->pitch +
                  static_cast<size_t>(dx) * bpp;
    if (!(useKey && source->keyed)) {
      memcpy(to, from, rowBytes);
      continue;
    }
    if (bpp == 4) {
      int i = 0;
#if defined(__SSE2__)
      // Four pixels at a time: the key keeps the destination's pixel, any other value is copied.
      if (source != destination) {
        // The key is compared with all 32 bits, top byte included: key 0x00FF00FF does not match a
        // pixel 0xFFFF00FF.
        const __m128i key = _mm_set1_epi32(static_cast<int>(source->key));
        // Stops before a group would pass the end of the row; with width 10 this handles pixels 0
        // to 7 and the loop below takes 8 and 9.
        for (; i + 4 <= width; i += 4) {
          const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i * 4));
          const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i * 4));
          // Each lane becomes all ones where the pixel equals the key, and so selects the
          // destination's old pixel in the store below.
          const __m128i keyed = _mm_cmpeq_epi32(pixels, key);
          _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i * 4),
                           _mm_or_si128(_mm_and_si128(keyed, under), _mm_andnot_si128(keyed, pixels)));
        }
      }
#endif
      for (; i < width; ++i) {
        uint32_t pixel;
        memcpy(&pixel, from + i * 4, 4);
        if (pixel != source->key) memcpy(to + i * 4, &pixel, 4);
      }
    } else {
      // Only the low 16 bits of the key count here, so 0x1F81F acts as 0xF81F.
      const uint16_t key = static_cast<uint16_t>(source->key);
      int i = 0;
#if defined(__SSE2__)
      // Within one surface a group load could read pixels before an earlier step of the row has
      // written them, giving another result than the pixel-by-pixel loop, so that case is left to
      // the loop.
      if (source != destination) {
        const __m128i keys = _mm_set1_epi16(static_cast<short>(key));
        for (; i + 8 <= width; i += 8) {
          const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i * 2));
          const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i * 2));
          const __m128i keyed = _mm_cmpeq_epi16(pixels, keys);
          _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i * 2),
                           _mm_or_si128(_mm_and_si128(keyed, under), _mm_andnot_si128(keyed, pixels)));
        }
      }
#endif
      for (; i < width; ++i) {
        uint16_t pixel;
        memcpy(&pixel, from + i * 2, 2);
        if (pixel != key) memcpy(to + i * 2, &pixel, 2);
      }
    }
  }
  return DDRESULT_OK;
}

// The 16-bit form drops low bits: (255, 128, 64) gives 31, 32 and 8, packed as 0xFC08. The 32-bit
// form leaves the top byte 0.
uint32_t DdPackColour(int bytesPerPixel, uint8_t red, uint8_t green, uint8_t blue) {
  if (bytesPerPixel == 2)
    return static_cast<uint32_t>(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
  return (static_cast<uint32_t>(red) << 16) | (static_cast<uint32_t>(green) << 8) | blue;
}

uint32_t DdUnpackColour(int bytesPerPixel, uint32_t raw) {
  if (bytesPerPixel == 2) {
    uint32_t red = (raw >> 11) & 0x1F, green = (raw >> 5) & 0x3F, blue = raw & 0x1F;
    // Repeating the high bits in the low ones stretches the range fully, so 31 becomes 255 rather
    // than 248. 0xFC08 unpacks to 0xFFFF8242, close to the colour packed but not equal.
    red = (red << 3) | (red >> 2);
    green = (green << 2) | (green >> 4);
    blue = (blue << 3) | (blue >> 2);
    return 0xFF000000u | (red << 16) | (green << 8) | blue;
  }
  // The stored top byte is replaced by 0xFF, so the result can differ from the raw pixel and does
  // not serve as a colour key.
  return 0xFF000000u | (raw & 0x00FFFFFFu);
}
