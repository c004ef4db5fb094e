// DirectDraw-style renderer: the fallback renderer's table of functions for the graphics facade.
//
// Index: display (open, release, present, can-draw) - image surfaces (load, redraw, blit, free)
// - background picture - text - fonts - table - test hooks.
//
// The display is a visible surface and an off-screen back buffer of 800 x 600 in the display's
// pixel format. Every image is a surface of its own in that format, with the decoded file kept
// beside it so that a lost surface can be drawn again. Transparency is a black source colour key:
// the image's "_a.bmp" companion zeroes its transparent pixels (threshold 127) and raises opaque
// black to 1, so black stays visible. The back buffer is never cleared by a frame: what a frame
// does not draw stays from earlier frames, and the background is repainted only on request.
#include "graphics/ddraw/ddraw.h"

#include <SDL.h>  // SDL_GetWindowPosition

#include <algorithm>  // std::min
#include <cctype>   // tolower
#include <cstdlib>  // getenv, atoi
#include <cstring>  // strlen, memcpy
#include <string>
#include <vector>

#include "graphics/ddraw/ddraw_surface.h"
#include "graphics/font.h"
#include "graphics/font_freetype.h"
#include "graphics/gfx.h"
#include "graphics/image.h"
#include "graphics/renderer.h"
#include "graphics/sdl_present.h"
#include "platform/clock.h"   // ClockSleepMs
#include "platform/files.h"   // FilePath
#include "platform/log.h"     // ErrorBox, ReportLastError
#include "platform/window.h"  // PlatformSdlWindow, WindowIsWindowed

namespace {

// The display object: where the picture is kept and shown.
struct CDisplay {
  DdSurface* visible = nullptr;
  DdSurface* backBuffer = nullptr;
  GfxRect windowRect = {0, 0, kGfxScreenWidth, kGfxScreenHeight};
  bool windowed = true;
  int bits = 32;

  virtual ~CDisplay() { ReleaseAll(); }
  // Releases the back buffer and the visible surface, each when present.
  virtual void ReleaseAll() {
    DdReleaseSurface(backBuffer);
    backBuffer = nullptr;
    DdReleaseSurface(visible);
    visible = nullptr;
  }
};

// The image handle of this renderer.
struct CImageSurface : GfxImage {
  DdSurface* surface = nullptr;
  bool keyed = false;          // the black source key is set (a companion was applied)
  DecodedImage bitmap;         // the decoded file, kept to draw the surface again after a loss
  std::string companion;       // the companion's file name
  CImageSurface* next = nullptr;
};

struct DdrawState {
  CDisplay* display = nullptr;
  CImageSurface* surfaces = nullptr;  // every record from creation until freed, newest first
  int formatCode = PIXEL_32;          // of the display (image.h codes)
  std::string pictureName;            // the last background picture written into the back buffer
  DdSurface* picture = nullptr;       // that picture in the display's format, for repaints
  std::vector<uint32_t> presented;    // the last presented picture, 0xAARRGGBB
  int requestedBits = 0;              // 0: from the environment, else 32 or 16
  int openCount = 0;
  bool failOpen = false;
  uint32_t cooperativeCode = DDRESULT_OK;
  int cooperativeFailures = 0;
};
DdrawState g_ddraw;

int BytesPerPixel() { return g_ddraw.display ? g_ddraw.display->bits / 8 : 4; }

// ---- Display ----

int WantedBits() {
  if (g_ddraw.requestedBits) return g_ddraw.requestedBits;
  const char* value = std::getenv("VEXEL_DDRAW_BITS");
  return value && std::atoi(value) == 16 ? 16 : 32;
}

void UpdateWindowRect() {
  CDisplay* display = g_ddraw.display;
  if (!display) return;
  int left = 0, top = 0;
  SDL_Window* window = PlatformSdlWindow();
  if (display->windowed && window) SDL_GetWindowPosition(window, &left, &top);
  display->windowRect = {left, top, left + kGfxScreenWidth, top + kGfxScreenHeight};
}

// Opens the display at one depth. Only the depth chosen by the setting exists on our "card".
uint32_t OpenDisplay(CDisplay* display, bool windowed, int bits) {
  display->ReleaseAll();
  if (g_ddraw.failOpen || bits != WantedBits()) return DDRESULT_FAIL;
  display->visible = DdCreateSurface(kGfxScreenWidth, kGfxScreenHeight, bits / 8);
  display->backBuffer = DdCreateSurface(kGfxScreenWidth, kGfxScreenHeight, bits / 8);
  if (!display->visible || !display->backBuffer) {
    display->ReleaseAll();
    return DDRESULT_FAIL;
  }
  display->windowed = windowed;
  display->bits = bits;
  return DDRESULT_OK;
}

void ForgetCachedTexts();

void DestroyDisplay() {
  ForgetCachedTexts();
  delete g_ddraw.display;
  g_ddraw.display = nullptr;
  DdReleaseSurface(g_ddraw.picture);
  g_ddraw.picture = nullptr;
}

int Init() {
  DestroyDisplay();
  CDisplay* display = new CDisplay();
  g_ddraw.display = display;
  const bool windowed = PlatformIsHeadless() || WindowIsWindowed();
  uint32_t result = DDRESULT_FAIL;
  if (windowed) {
    for (int attempt = 0; attempt < 3 && result != DDRESULT_OK; ++attempt)
      result = OpenDisplay(display, true, 32 == WantedBits() ? 32 : 16);
  } else {
    for (int bits : {32, 24, 16}) {
      result = OpenDisplay(display, false, bits);
      if (result == DDRESULT_OK) break;
    }
  }
  if (result != DDRESULT_OK) {
    ErrorBox("This display card does not support requested display size.");
    DestroyDisplay();
    return 0;
  }
  ++g_ddraw.openCount;
  g_ddraw.presented.clear();  // a new visible surface: the next present shows all of it
  g_ddraw.formatCode = display->bits == 32 ? PIXEL_32 : PIXEL_565;
  UpdateWindowRect();
  return 1;
}

void Shutdown() { DestroyDisplay(); }

void RedrawBitmap(CImageSurface* record);

// Colour-fills the whole back buffer with a raw pixel value.
uint32_t FillBackBuffer(uint32_t colour) {
  if (!g_ddraw.display) return DDRESULT_POINTER;
  return DdFill(g_ddraw.display->backBuffer, colour);
}


// Copies the back buffer to the visible surface (and so to the window). Only the rows and
// columns that differ from what the visible surface holds are copied, converted and shown.
uint32_t PresentBackBuffer() {
  CDisplay* display = g_ddraw.display;
  if (!display || (!display->visible && !display->backBuffer)) return DDRESULT_POINTER;
  DdSurface* visible = display->visible;
  const DdSurface* back = display->backBuffer;
  if (!visible || !back) return DDRESULT_INVALIDARG;
  if (visible->lost || back->lost) {
    DdRestoreSurface(display->visible);
    DdRestoreSurface(display->backBuffer);
    return DDRESULT_SURFACELOST;
  }
  if (visible->bytesPerPixel != back->bytesPerPixel) return DDRESULT_INVALIDARG;
  const size_t pixelCount = static_cast<size_t>(kGfxScreenWidth) * kGfxScreenHeight;
  // NOTE: the first present converts everything: the visible surface may already hold the
  // picture (a background written into it in full screen) while nothing was shown yet.
  const bool first = g_ddraw.presented.size() != pixelCount;
  if (first) g_ddraw.presented.assign(pixelCount, 0xFF000000u);
  const int bpp = back->bytesPerPixel;
  PresentChanges changes;
  // Pixels of the back buffer nothing wrote since the last present still equal the visible ones:
  // only the written columns of the written rows are compared.
  const int top = first ? 0 : back->touchedTop;
  const int bottom = first ? kGfxScreenHeight : std::min(back->touchedBottom, kGfxScreenHeight);
  for (int y = top; y < bottom; ++y) {
    const uint8_t* from = back->pixels.data() + static_cast<size_t>(y) * back->pitch;
    uint8_t* to = visible->pixels.data() + static_cast<size_t>(y) * visible->pitch;
    int left = 0, right = kGfxScreenWidth;
    if (!first) {
      left = back->touchedLeft[static_cast<size_t>(y)];
      right = std::min(back->touchedRight[static_cast<size_t>(y)], kGfxScreenWidth);
      if (left >= right) continue;
      const size_t spanBytes = static_cast<size_t>(right - left) * bpp;
      if (memcmp(from + left * bpp, to + left * bpp, spanBytes) == 0) continue;
      if (bpp == 4) {
        const uint32_t* a = reinterpret_cast<const uint32_t*>(from);
        const uint32_t* b = reinterpret_cast<const uint32_t*>(to);
        while (a[left] == b[left]) ++left;
        while (a[right - 1] == b[right - 1]) --right;
      } else {
        const uint16_t* a = reinterpret_cast<const uint16_t*>(from);
        const uint16_t* b = reinterpret_cast<const uint16_t*>(to);
        while (a[left] == b[left]) ++left;
        while (a[right - 1] == b[right - 1]) --right;
      }
    }
    memcpy(to + left * bpp, from + left * bpp, static_cast<size_t>(right - left) * bpp);
    uint32_t* out = g_ddraw.presented.data() + static_cast<size_t>(y) * kGfxScreenWidth;
    if (bpp == 4) {
      const uint32_t* in = reinterpret_cast<const uint32_t*>(from);
      for (int x = left; x < right; ++x) out[x] = 0xFF000000u | in[x];
    } else {
      for (int x = left; x < right; ++x)
        out[x] = DdUnpackColour(2, static_cast<uint32_t>(from[x * 2] | (from[x * 2 + 1] << 8)));
    }
    changes.AddRow(y, left, right);
  }
  DdUntouch(display->backBuffer);
  SdlPresentPicture(g_ddraw.presented.data(), kGfxScreenWidth * 4, changes);
  return DDRESULT_OK;
}

// A lost surface met while presenting: every surface is restored and every image drawn again
// from its kept bitmap.
void Present() {
  if (PresentBackBuffer() != DDRESULT_SURFACELOST) return;
  for (CImageSurface* record = g_ddraw.surfaces; record; record = record->next)
    DdRestoreSurface(record->surface);
  for (CImageSurface* record = g_ddraw.surfaces; record; record = record->next)
    RedrawBitmap(record);
  // NOTE: the back buffer's contents are gone as well; the next frame repaints the background
  // (and the buttons) instead of showing what the restored memory happens to hold.
  FillBackBuffer(0);
  GfxMarkDirty();
  GfxNotifyRedrawAll();
}

// The cooperative-level test; a display taken by another program or a changed mode opens the
// display again (through the facade, so images, fonts and the background come back too).
int CanDraw() {
  if (!g_ddraw.display) return 0;
  uint32_t code = DDRESULT_OK;
  if (g_ddraw.cooperativeFailures > 0) {
    --g_ddraw.cooperativeFailures;
    code = g_ddraw.cooperativeCode;
  }
  if (code == DDRESULT_OK) return 1;
  if (code == DDRESULT_NOEXCLUSIVEMODE || code == DDRESULT_EXCLUSIVEMODEALREADYSET) {
    ClockSleepMs(10);
    GfxInit();
  } else if (code == DDRESULT_WRONGMODE) {
    GfxInit();
  }
  return 0;
}

void Clear() { FillBackBuffer(0xFFFFFFFFu); }  // all bits set: white in every format

void Nothing() {}

// ---- Image surfaces ----

bool EndsWithIgnoringCase(const std::string& text, const char* suffix) {
  size_t length = strlen(suffix);
  if (text.size() < length) return false;
  for (size_t i = 0; i < length; ++i)
    if (tolower(static_cast<unsigned char>(text[text.size() - length + i])) != suffix[i]) return false;
  return true;
}

// The kept bitmap drawn onto the surface as the platform's plain copy does: colour only, the
// unused byte of a 32-bit pixel 0.
void DrawBitmapOnSurface(const CImageSurface* record) {
  DdSurface* surface = record->surface;
  const DecodedImage& bitmap = record->bitmap;
  for (int y = 0; y < bitmap.height && y < surface->height; ++y)
    for (int x = 0; x < bitmap.width && x < surface->width; ++x) {
      uint32_t pixel = bitmap.pixels[static_cast<size_t>(y) * bitmap.width + x];
      DdPutPixel(surface, x, y,
                 DdPackColour(surface->bytesPerPixel, static_cast<uint8_t>(pixel >> 16),
                              static_cast<uint8_t>(pixel >> 8), static_cast<uint8_t>(pixel)));
    }
}

// Sets the source colour key to the surface's value of black.
void SetBlackKey(CImageSurface* record) {
  DdSurface* surface = record->surface;
  // Black is written into the first pixel, read back and the pixel given its old value again.
  const uint32_t old = DdGetPixel(surface, 0, 0);
  DdPutPixel(surface, 0, 0, DdPackColour(surface->bytesPerPixel, 0, 0, 0));
  surface->key = DdGetPixel(surface, 0, 0);
  DdPutPixel(surface, 0, 0, old);
  surface->keyed = true;
  record->keyed = true;
  record->hasAlpha = 1;
}

// The companion as a colour key: transparent pixels become 0, opaque black becomes 1.
bool ApplyCompanion(CImageSurface* record) {
  DdSurface* surface = record->surface;
  if (!BmpReadKeyMask(record->companion.c_str(), surface->width, surface->height, surface->pitch,
                      true, surface->pixels.data(), 127, g_ddraw.formatCode))
    return false;
  DdTouchRows(surface, 0, surface->height);
  SetBlackKey(record);
  return true;
}

// Draws a record's surface again from its kept bitmap, companion included.
void RedrawBitmap(CImageSurface* record) {
  if (!record->bitmap.pixels || !record->surface) return;
  DdRestoreSurface(record->surface);
  DrawBitmapOnSurface(record);
  if (record->keyed) ApplyCompanion(record);
}

GfxImage* LoadImageSurface(const char* path) {
  if (!g_ddraw.display || !path) return nullptr;
  std::string file = FilePath(path);
  // Only .bmp and .jpg decode here: the platform's image loader knows no .dds.
  if (EndsWithIgnoringCase(file, ".dds")) return nullptr;
  DecodedImage bitmap;
  if (!ImageDecodeFile(file.c_str(), &bitmap) || !bitmap.pixels) return nullptr;
  CImageSurface* record = new CImageSurface();
  record->surface = DdCreateSurface(bitmap.width, bitmap.height, BytesPerPixel());
  if (!record->surface) {
    ImageFree(&bitmap);
    delete record;
    return nullptr;
  }
  record->bitmap = bitmap;
  record->width = bitmap.width;
  record->height = bitmap.height;
  DrawBitmapOnSurface(record);
  char companion[1024];
  CompanionNameSurface(path, companion, sizeof companion);
  record->companion = FilePath(companion);
  ApplyCompanion(record);
  record->next = g_ddraw.surfaces;
  g_ddraw.surfaces = record;
  return record;
}

void FreeImage(GfxImage* image) {
  CImageSurface* record = static_cast<CImageSurface*>(image);
  for (CImageSurface** link = &g_ddraw.surfaces; *link; link = &(*link)->next)
    if (*link == record) {
      *link = record->next;
      break;
    }
  ImageFree(&record->bitmap);
  DdReleaseSurface(record->surface);
  delete record;
}

// Blits an image into the back buffer: whole when it lies inside the clip rectangle, trimmed
// when it crosses it; pixels stay in place. The tint is ignored.
uint32_t BlitImage(int x, int y, CImageSurface* record, const GfxRect& clip) {
  CDisplay* display = g_ddraw.display;
  if (!display || !record->surface) return DDRESULT_INVALIDARG;
  // NOTE: a clip rectangle reaching beyond the back buffer is cut to it, so that no blit ever
  // leaves the surface.
  GfxRect bounds = clip;
  if (bounds.left < 0) bounds.left = 0;
  if (bounds.top < 0) bounds.top = 0;
  if (bounds.right > display->backBuffer->width) bounds.right = display->backBuffer->width;
  if (bounds.bottom > display->backBuffer->height) bounds.bottom = display->backBuffer->height;
  GfxRect visible;
  if (!GfxClipImage(x, y, record->width, record->height, bounds, &visible)) return DDRESULT_OK;
  uint32_t result = DdBlit(display->backBuffer, visible.left, visible.top, record->surface,
                           visible.left - x, visible.top - y, visible.right - visible.left,
                           visible.bottom - visible.top, record->keyed);
  if (result == DDRESULT_SURFACELOST) RedrawBitmap(record);
  return result;
}

void DrawImage(int x, int y, GfxImage* image, const GfxRect& clip, uint32_t) {
  BlitImage(x, y, static_cast<CImageSurface*>(image), clip);  // a failed blit is ignored
}

// ---- Background picture ----

// Writes the decoded picture into a surface; what the picture does not cover is black.
void WritePicture(const BackgroundPicture& picture, DdSurface* surface) {
  if (!surface || surface->lost) return;
  DdFill(surface, 0);
  const int width = picture.width < surface->width ? picture.width : surface->width;
  const int height = picture.height < surface->height ? picture.height : surface->height;
  if (width <= 0 || height <= 0) return;
  PixelConvert(picture.pixels, width, height, picture.pitch, picture.formatCode, g_ddraw.formatCode,
               surface->pitch, surface->pixels.data());
  DdTouchRows(surface, 0, height);
}

// Decodes the remembered picture into the repaint copy.
bool DecodePicture() {
  DdReleaseSurface(g_ddraw.picture);
  g_ddraw.picture = nullptr;
  BackgroundPicture picture;
  if (g_ddraw.pictureName.empty() || !BackgroundLoad(g_ddraw.pictureName.c_str(), &picture))
    return false;
  g_ddraw.picture = DdCreateSurface(kGfxScreenWidth, kGfxScreenHeight, BytesPerPixel());
  WritePicture(picture, g_ddraw.picture);
  BackgroundFree(&picture);
  return g_ddraw.picture != nullptr;
}

void CopyPicture(DdSurface* surface) {
  if (g_ddraw.picture && surface)
    DdBlit(surface, 0, 0, g_ddraw.picture, 0, 0, kGfxScreenWidth, kGfxScreenHeight, false);
}

void SetBackground(const char* name) {
  CDisplay* display = g_ddraw.display;
  if (!name || !name[0] || !display) return;  // an empty name changes nothing
  g_ddraw.pictureName = name;
  if (!DecodePicture()) return;
  CopyPicture(display->backBuffer);
  if (!display->windowed) {
    CopyPicture(display->visible);
    g_ddraw.presented.clear();  // the visible surface no longer holds what was shown
  }
}

// With the repaint flag set, the whole back buffer gets the picture again.
// NOTE: the picture is decoded once per load and kept in the display's format, not decoded anew
// on every repaint; the pixels are the same.
void FinishScreens() {
  if (!GfxTakeRepaint() || !g_ddraw.display) return;
  if (!g_ddraw.picture && !DecodePicture()) return;
  CopyPicture(g_ddraw.display->backBuffer);
}

// ---- Text ----

PlatformFont* FontOf(FontRecord* font) {
  if (font && font->rendererFontKind == FONT_KIND_PLATFORM_FONT && font->rendererFont)
    return static_cast<PlatformFont*>(font->rendererFont);
  return PlatformFontDefault();  // no platform font: the default font measures and draws
}

struct TextTarget {
  DdSurface* surface;
  uint8_t red, green, blue;
};

// Antialiased text: each painted pixel moves towards the text colour by its coverage.
void BlendText(void* target, int x, int y, uint8_t coverage) {
  TextTarget* text = static_cast<TextTarget*>(target);
  const int bpp = text->surface->bytesPerPixel;
  if (bpp == 4 && x >= 0 && y >= 0 && x < text->surface->width && y < text->surface->height) {
    // NOTE: the same arithmetic as below, on the pixel in place: text is most of a repaint.
    uint8_t* p = text->surface->pixels.data() + static_cast<size_t>(y) * text->surface->pitch +
                 static_cast<size_t>(x) * 4;
    const int c = coverage;
    const uint8_t blue = static_cast<uint8_t>(p[0] + ((text->blue - p[0]) * c) / 255);
    const uint8_t green = static_cast<uint8_t>(p[1] + ((text->green - p[1]) * c) / 255);
    const uint8_t red = static_cast<uint8_t>(p[2] + ((text->red - p[2]) * c) / 255);
    p[0] = blue;
    p[1] = green;
    p[2] = red;
    p[3] = 0;
    return;
  }
  uint32_t old = DdUnpackColour(bpp, DdGetPixel(text->surface, x, y));
  auto mix = [coverage](uint32_t from, uint8_t to) {
    return static_cast<uint8_t>(from + ((static_cast<int>(to) - static_cast<int>(from)) * coverage) / 255);
  };
  DdPutPixel(text->surface, x, y,
             DdPackColour(bpp, mix((old >> 16) & 0xFF, text->red), mix((old >> 8) & 0xFF, text->green),
                          mix(old & 0xFF, text->blue)));
}

int ClampToInt(int64_t value) {
  return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int>(value);
}

struct WrappedLine {
  int start;
  int length;
  int width;
};

// The platform's word-breaking layout: a line ends between words when the next word would pass
// the column's right edge; a word wider than the column stays whole on a line of its own; CR,
// LF and CR LF end lines; blanks at a break are dropped.
std::vector<WrappedLine> WrapLines(PlatformFont* font, const char* text, int columnWidth) {
  std::vector<WrappedLine> lines;
  const int length = static_cast<int>(strlen(text));
  auto width = [&](int from, int to) {
    int w = 0;
    PlatformFontExtent(font, text + from, to - from, &w, nullptr);
    return w;
  };
  auto isBreak = [&](int at) { return text[at] == '\r' || text[at] == '\n'; };
  int i = 0;
  for (;;) {
    const int start = i;
    int end = start;  // end of the last word that fits
    while (i < length && !isBreak(i)) {
      int wordEnd = i;
      while (wordEnd < length && text[wordEnd] == ' ') ++wordEnd;
      while (wordEnd < length && text[wordEnd] != ' ' && !isBreak(wordEnd)) ++wordEnd;
      if (end > start && width(start, wordEnd) > columnWidth) break;  // the word goes on
      end = wordEnd;
      i = wordEnd;
    }
    lines.push_back({start, end - start, width(start, end)});
    if (i >= length) break;
    if (isBreak(i)) {
      i += (text[i] == '\r' && i + 1 < length && text[i + 1] == '\n') ? 2 : 1;
    } else {
      while (i < length && text[i] == ' ') ++i;  // the blanks at the break
    }
    if (i >= length) break;
  }
  return lines;
}

// Paints the text's coverage through fn: one line at x, y without a box, else the word-wrapped
// column of the box centred on x, y.
void PaintText(FontRecord* record, PlatformFont* font, const char* text, int x, int y,
               int boxWidth, int boxHeight, int surfaceWidth, int surfaceHeight, FontCoverageFn fn,
               void* target) {
  if (boxWidth == 0) {
    PlatformFontPaint(font, text, static_cast<int>(strlen(text)), x, y, 0, 0, surfaceWidth,
                      surfaceHeight, fn, target);
    return;
  }
  const int64_t left = int64_t(x) - boxWidth / 2 + 4;
  const int64_t right = int64_t(x) + boxWidth / 2 - 4;
  const int64_t lineHeight = PlatformFontHeight(font);
  std::vector<WrappedLine> lines = WrapLines(font, text, ClampToInt(right - left));
  // 64-bit: font sizes and boxes come from layout files and may be anything.
  const int64_t blockHeight = static_cast<int64_t>(lines.size()) * lineHeight;
  const int64_t top = int64_t(y) + boxHeight / 2 - (blockHeight - record->size) / 2;
  for (size_t i = 0; i < lines.size(); ++i) {
    const int64_t lineX = left + (right - left - lines[i].width) / 2;
    const int64_t lineTop = top + static_cast<int64_t>(i) * lineHeight;
    if (lineTop + lineHeight <= 0 || lineTop >= surfaceHeight || lineX >= surfaceWidth ||
        lineX + lines[i].width <= 0)
      continue;  // wholly outside the back buffer
    PlatformFontPaint(font, text + lines[i].start, lines[i].length, static_cast<int>(lineX),
                      static_cast<int>(lineTop), 0, 0, surfaceWidth, surfaceHeight, fn, target);
  }
}

// The rectangle of the pixels a paint reaches.
void GrowBounds(void* target, int x, int y, uint8_t) {
  GfxRect* bounds = static_cast<GfxRect*>(target);
  if (bounds->left >= bounds->right) {
    *bounds = GfxRect{x, y, x + 1, y + 1};
    return;
  }
  if (x < bounds->left) bounds->left = x;
  if (x >= bounds->right) bounds->right = x + 1;
  if (y < bounds->top) bounds->top = y;
  if (y >= bounds->bottom) bounds->bottom = y + 1;
}

// Captions and HUD texts that did not change: a text painted over the same pixels as before
// comes out the same, so the pixels it made are kept and put back instead of painting it again.
struct CachedText {
  PlatformFont* font = nullptr;
  std::string text;
  int x = 0, y = 0, boxWidth = 0, boxHeight = 0, size = 0;
  uint32_t colour = 0;
  GfxRect bounds = {0, 0, 0, 0};  // every pixel the text paints (empty: none)
  std::vector<uint8_t> before;    // the back buffer's bounds before the last paint, row by row
  std::vector<uint8_t> after;     // and after it
  uint64_t used = 0;
};
constexpr size_t kMostCachedTexts = 128;
constexpr size_t kMostCachedBytes = 8u << 20;  // of kept pixels (long wrapped pages are large)
std::vector<CachedText> g_texts;
uint64_t g_textUses = 0;

void ForgetCachedTexts() { g_texts.clear(); }

// Forgets the texts used longest ago, all but the newest, while the kept pixels are too many.
void TrimCachedTexts() {
  for (;;) {
    size_t bytes = 0;
    auto oldest = g_texts.end(), newest = g_texts.end();
    for (auto entry = g_texts.begin(); entry != g_texts.end(); ++entry) {
      bytes += entry->before.size() + entry->after.size();
      if (oldest == g_texts.end() || entry->used < oldest->used) oldest = entry;
      if (newest == g_texts.end() || entry->used > newest->used) newest = entry;
    }
    if (bytes <= kMostCachedBytes || oldest == newest) return;
    g_texts.erase(oldest);
  }
}

// The bounds of the surface as bytes, or (write) the bytes back into them.
void CopyBounds(DdSurface* surface, const GfxRect& r, std::vector<uint8_t>* bytes, bool write) {
  const size_t rowBytes = size_t(r.right - r.left) * surface->bytesPerPixel;
  if (!write) bytes->resize(rowBytes * size_t(r.bottom - r.top));
  for (int y = r.top; y < r.bottom; ++y) {
    uint8_t* row = surface->pixels.data() + size_t(y) * surface->pitch +
                   size_t(r.left) * surface->bytesPerPixel;
    uint8_t* kept = bytes->data() + size_t(y - r.top) * rowBytes;
    if (write) std::memcpy(row, kept, rowBytes); else std::memcpy(kept, row, rowBytes);
  }
}

bool SameBounds(const DdSurface* surface, const GfxRect& r, const std::vector<uint8_t>& bytes) {
  const size_t rowBytes = size_t(r.right - r.left) * surface->bytesPerPixel;
  for (int y = r.top; y < r.bottom; ++y) {
    const uint8_t* row = surface->pixels.data() + size_t(y) * surface->pitch +
                         size_t(r.left) * surface->bytesPerPixel;
    if (std::memcmp(row, bytes.data() + size_t(y - r.top) * rowBytes, rowBytes) != 0) return false;
  }
  return true;
}

// Text on the back buffer, transparently, in the low three bytes of the text colour; alpha and
// left alignment are ignored.
void DrawTextGdi(FontRecord* record, const char* text, int x, int y, const GfxTextStyle& style) {
  const int boxWidth = style.boxWidth, boxHeight = style.boxHeight;
  const uint32_t textColour = style.colour;
  CDisplay* display = g_ddraw.display;
  PlatformFont* font = FontOf(record);
  if (!display || !font || display->backBuffer->lost) return;
  DdSurface* surface = display->backBuffer;
  TextTarget target{surface, static_cast<uint8_t>(textColour),
                    static_cast<uint8_t>(textColour >> 8), static_cast<uint8_t>(textColour >> 16)};
  const int surfaceWidth = surface->width, surfaceHeight = surface->height;
  CachedText* cached = nullptr;
  for (CachedText& entry : g_texts) {
    if (entry.font == font && entry.x == x && entry.y == y && entry.boxWidth == boxWidth &&
        entry.boxHeight == boxHeight && entry.size == record->size && entry.colour == textColour &&
        entry.text == text) {
      cached = &entry;
      break;
    }
  }
  if (cached == nullptr) {
    if (g_texts.size() == kMostCachedTexts) {
      auto oldest = g_texts.begin();
      for (auto entry = g_texts.begin(); entry != g_texts.end(); ++entry)
        if (entry->used < oldest->used) oldest = entry;
      g_texts.erase(oldest);
    }
    g_texts.emplace_back();
    cached = &g_texts.back();
    cached->font = font;
    cached->text = text;
    cached->x = x;
    cached->y = y;
    cached->boxWidth = boxWidth;
    cached->boxHeight = boxHeight;
    cached->size = record->size;
    cached->colour = textColour;
    PaintText(record, font, text, x, y, boxWidth, boxHeight, surfaceWidth, surfaceHeight,
              GrowBounds, &cached->bounds);
  } else if (cached->bounds.left < cached->bounds.right && !cached->after.empty() &&
             SameBounds(surface, cached->bounds, cached->before)) {
    cached->used = ++g_textUses;
    DdTouch(surface, cached->bounds.left, cached->bounds.top, cached->bounds.right,
            cached->bounds.bottom);
    CopyBounds(surface, cached->bounds, &cached->after, true);
    return;
  }
  cached->used = ++g_textUses;
  const GfxRect& bounds = cached->bounds;
  if (bounds.left >= bounds.right) return;  // nothing to paint
  DdTouch(surface, bounds.left, bounds.top, bounds.right, bounds.bottom);
  CopyBounds(surface, bounds, &cached->before, false);
  PaintText(record, font, text, x, y, boxWidth, boxHeight, surfaceWidth, surfaceHeight, BlendText,
            &target);
  CopyBounds(surface, bounds, &cached->after, false);
  TrimCachedTexts();
}

int TextWidth(FontRecord* record, const char* text) {
  PlatformFont* font = FontOf(record);
  if (!font) {
    ReportLastError();
    return 0;
  }
  int width = 0;
  PlatformFontExtent(font, text, static_cast<int>(strlen(text)), &width, nullptr);
  return width;
}

int TextHeight(FontRecord* record, const char* text) {
  PlatformFont* font = FontOf(record);
  if (!font) {
    ReportLastError();
    return 0;
  }
  int height = 0;
  PlatformFontExtent(font, text, static_cast<int>(strlen(text)), nullptr, &height);
  return height;
}

// ---- Fonts ----

void CreateFont(FontRecord* record) {
  ForgetCachedTexts();  // a font made again may have the address of one that went
  FontDropRendererFont(record);
  PlatformFont* font = CreateGdiFont(record->faceName, record->size, kFontForDirectDraw);
  if (!font) return;  // measured and drawn with the default font
  record->rendererFont = font;
  record->rendererFontKind = FONT_KIND_PLATFORM_FONT;
}

void DeleteFont(FontRecord* record) {
  ForgetCachedTexts();
  FontDropRendererFont(record);
}

const uint32_t* PresentedPixels() {
  return g_ddraw.presented.empty() ? nullptr : g_ddraw.presented.data();
}

const GfxRenderer kDdrawTable = {
    "ddraw",      Init,       Shutdown,         Clear,     UpdateWindowRect, CanDraw,
    Nothing,      Nothing,    Nothing,          Present,   SetBackground,    FinishScreens,
    LoadImageSurface, FreeImage, DrawImage,     DrawTextGdi, TextWidth,        TextHeight,
    CreateFont,   DeleteFont, PresentedPixels,
};

}  // namespace

const GfxRenderer* GfxDdrawRenderer() { return &kDdrawTable; }

// ---- Setting and test hooks ----

void DdrawSetDisplayBits(int bits) { g_ddraw.requestedBits = bits == 16 ? 16 : 32; }
int DdrawDisplayBits() { return g_ddraw.display ? g_ddraw.display->bits : 0; }

void DdrawRestoreBackground(const GfxRect& rect) {
  CDisplay* display = g_ddraw.display;
  if (!display || !display->backBuffer) return;
  GfxRect cut;
  const GfxRect screen = {0, 0, kGfxScreenWidth, kGfxScreenHeight};
  if (!GfxClipImage(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, screen,
                    &cut))
    return;
  const int width = cut.right - cut.left, height = cut.bottom - cut.top;
  if (g_ddraw.picture) {
    DdBlit(display->backBuffer, cut.left, cut.top, g_ddraw.picture, cut.left, cut.top, width,
           height, false);
    return;
  }
  for (int y = cut.top; y < cut.bottom; ++y)
    for (int x = cut.left; x < cut.right; ++x) DdPutPixel(display->backBuffer, x, y, 0);
}

void DdrawTestLoseSurfaces() {
  if (g_ddraw.display) {
    DdLoseSurface(g_ddraw.display->visible);
    DdLoseSurface(g_ddraw.display->backBuffer);
  }
  for (CImageSurface* record = g_ddraw.surfaces; record; record = record->next)
    DdLoseSurface(record->surface);
}

void DdrawTestFailCooperativeLevel(uint32_t code, int times) {
  g_ddraw.cooperativeCode = code;
  g_ddraw.cooperativeFailures = times;
}

void DdrawTestFailOpen(bool fail) { g_ddraw.failOpen = fail; }

uint32_t DdrawBackBufferPixel(int x, int y) {
  return g_ddraw.display ? DdGetPixel(g_ddraw.display->backBuffer, x, y) : 0;
}

int DdrawOpenCount() { return g_ddraw.openCount; }
