// Shared pieces of the art generators. Depends on: cairo (drawing, PNG sheets), the image writers.
#include "art_common.h"

#include <sys/stat.h>  // mkdir

#include <algorithm>  // std::max, std::min
#include <cerrno>
#include <cmath>      // std::lround
#include <cstdio>     // fprintf
#include <fstream>
#include <sstream>

#include "platform/files.h"  // FileWriteAtomic

// Draws images with cairo, writes them as image files and gathers them on a contact sheet. A
// generator paints on a canvas from CanvasCreate, takes the pixels with CanvasTake, which also
// frees the canvas, and hands them to ArtSaveBmp, ArtSaveJpeg or ArtPreview. These append to the
// items of an ArtOutput, which ArtWriteSheet draws at the end. Cairo surfaces hold colour
// premultiplied by alpha while ImagePixels holds it straight; SurfacePixels and SurfaceFromPixels
// convert between the two. A failed image write sets the output's failed flag and the work goes
// on.
Canvas CanvasCreate(int width, int height) {
  Canvas canvas;
  canvas.width = width;
  canvas.height = height;
  canvas.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  canvas.cr = cairo_create(canvas.surface);
  cairo_set_antialias(canvas.cr, CAIRO_ANTIALIAS_GOOD);
  cairo_font_options_t* options = cairo_font_options_create();
  // Fixed text rendering options: the bytes must not depend on a desktop's font settings.
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(canvas.cr, options);
  // The context has taken its own copy of the options, so this object can go.
  cairo_font_options_destroy(options);
  return canvas;
}

void CanvasFree(Canvas& canvas) {
  if (canvas.cr) cairo_destroy(canvas.cr);
  if (canvas.surface) cairo_surface_destroy(canvas.surface);
  // Drops both handles, so the canvas no longer points at destroyed objects.
  canvas = Canvas();
}

ImagePixels CanvasTake(Canvas& canvas) {
  // The pixels are copied out before the surface that holds them is destroyed.
  ImagePixels image = CanvasPixels(canvas);
  CanvasFree(canvas);
  return image;
}

// Expects a 32-bit ARGB image surface. Divides the colour by alpha, rounding to the nearest: red
// stored as 64 at alpha 128 becomes (64 * 255 + 64) / 128 = 128. Clear pixels then get colour from
// their neighbours but keep alpha 0.
ImagePixels SurfacePixels(cairo_surface_t* surface) {
  // Cairo may still hold pending drawing; it must reach the memory before the pixels are read
  // directly.
  cairo_surface_flush(surface);
  ImagePixels image;
  image.width = cairo_image_surface_get_width(surface);
  image.height = cairo_image_surface_get_height(surface);
  int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  image.pixels.resize(size_t(image.width) * size_t(image.height));
  for (int y = 0; y < image.height; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
    for (int x = 0; x < image.width; ++x) {
      uint32_t p = row[x];
      uint32_t a = p >> 24;
      // A clear pixel stays a zero word, which the bleeding below takes as not yet coloured.
      uint32_t out = 0;
      if (a == 255) {
        out = p;
      } else if (a > 0) {
        uint32_t r = std::min(255u, (((p >> 16) & 255) * 255 + a / 2) / a);
        uint32_t g = std::min(255u, (((p >> 8) & 255) * 255 + a / 2) / a);
        uint32_t b = std::min(255u, ((p & 255) * 255 + a / 2) / a);
        out = a << 24 | r << 16 | g << 8 | b;
      }
      image.pixels[size_t(y) * size_t(image.width) + size_t(x)] = out;
    }
  }
  // Bleed colour into clear pixels, a few rings deep: a renderer that filters, or one that keeps
  // pixels above a threshold, then never mixes in black from outside the shape.
  int w = image.width, h = image.height;
  for (int pass = 0; pass < 3; ++pass) {
    // Each pass reads the previous state and writes to a copy, so colour spreads by exactly one
    // ring. Written in place, it would run along a whole row in a single pass.
    std::vector<uint32_t> next = image.pixels;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        size_t i = size_t(y) * size_t(w) + size_t(x);
        if (image.pixels[i] != 0) continue;
        uint32_t r = 0, g = 0, b = 0, n = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            uint32_t q = image.pixels[size_t(ny) * size_t(w) + size_t(nx)];
            if (q == 0) continue;
            r += (q >> 16) & 255;
            g += (q >> 8) & 255;
            b += q & 255;
            ++n;
          }
        }
        // Takes the mean of the coloured neighbours, so reds of 200 and 100 give 150. A pixel with
        // no such neighbour waits for a later pass.
        if (n > 0) {
          uint32_t rgb = (r / n) << 16 | (g / n) << 8 | (b / n);
          // A black mean would be zero and look unfilled to the next pass, so the nearly black
          // 0x000001 stands in for it.
          next[i] = rgb == 0 ? 0x000001u : rgb;  // alpha stays 0; a non-zero word marks it done
        }
      }
    }
    image.pixels.swap(next);
  }
  for (uint32_t& p : image.pixels) {
    if ((p >> 24) == 0 && p == 0x000001u) p = 0;
  }
  return image;
}

ImagePixels CanvasPixels(const Canvas& canvas) { return SurfacePixels(canvas.surface); }

// The reverse of SurfacePixels: multiplies colour by alpha, so red 128 at alpha 128 is stored as
// (128 * 128 + 127) / 255 = 64. Bled colour under alpha 0 becomes zero again. The caller owns the
// surface and must destroy it.
cairo_surface_t* SurfaceFromPixels(const ImagePixels& image) {
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
  cairo_surface_flush(surface);
  int stride = cairo_image_surface_get_stride(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  for (int y = 0; y < image.height; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
    for (int x = 0; x < image.width; ++x) {
      uint32_t p = image.pixels[size_t(y) * size_t(image.width) + size_t(x)];
      uint32_t a = p >> 24;
      uint32_t r = (((p >> 16) & 255) * a + 127) / 255;
      uint32_t g = (((p >> 8) & 255) * a + 127) / 255;
      uint32_t b = ((p & 255) * a + 127) / 255;
      row[x] = a << 24 | r << 16 | g << 8 | b;
    }
  }
  // Tells cairo that the pixels were changed behind its back; otherwise it could go on using what
  // it had cached.
  cairo_surface_mark_dirty(surface);
  return surface;
}

// Takes RRGGBB without a leading #: "ff8000" gives 1.0, 0.502, 0. Text that does not start as a
// hex number leaves the value at 0, which is black.
Colour ColourHex(const std::string& hex) {
  unsigned value = 0;
  std::sscanf(hex.c_str(), "%x", &value);
  return Colour{((value >> 16) & 255) / 255.0, ((value >> 8) & 255) / 255.0, (value & 255) / 255.0};
}

// t = 0 gives a and t = 1 gives b; from 0.2 to 0.6 at t = 0.25 gives 0.3. t is not clamped.
Colour ColourMix(Colour a, Colour b, double t) {
  return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour ColourLighten(Colour c, double t) { return ColourMix(c, Colour{1, 1, 1}, t); }
Colour ColourDarken(Colour c, double t) { return ColourMix(c, Colour{0, 0, 0}, t); }

void SetColour(cairo_t* cr, Colour c, double alpha) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// Takes over the caller's reference to the gradient and destroys it, so a pattern can be created
// right in the call. The path that step fills or strokes must already be set on cr.
void GradientDraw(cairo_t* cr, cairo_pattern_t* gradient, std::initializer_list<GradientStop> stops,
                  void (*step)(cairo_t*)) {
  for (const GradientStop& stop : stops) {
    cairo_pattern_add_color_stop_rgba(gradient, stop.offset, stop.colour.r, stop.colour.g,
                                      stop.colour.b, stop.alpha);
  }
  cairo_set_source(cr, gradient);
  step(cr);
  cairo_pattern_destroy(gradient);
}

// Centres the inked box of the text, not its advance width. With width 40, bearing 2 and cx 100
// the pen starts at 78, so the ink runs from 80 to 120. Only adds to the path: the caller fills or
// strokes it. Returns the ink width, and leaves the font and size set on cr.
double TextPathCentred(cairo_t* cr, const char* text, double size, double cx, double cy,
                       bool bold) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text, &extents);
  cairo_move_to(cr, cx - extents.width / 2 - extents.x_bearing,
                cy - extents.height / 2 - extents.y_bearing);
  cairo_text_path(cr, text);
  return extents.width;
}

void PolygonPath(cairo_t* cr, std::initializer_list<PathPoint> points) {
  bool first = true;
  for (const PathPoint& point : points) {
    // The first point starts a new sub-path, so several polygons can be gathered before one fill.
    if (first) {
      cairo_move_to(cr, point.x, point.y);
    } else {
      cairo_line_to(cr, point.x, point.y);
    }
    first = false;
  }
  cairo_close_path(cr);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // A radius above half the shorter side would make the corners overlap: a 40 by 10 box asked for
  // 8 gets 5, which rounds its ends fully.
  r = std::min(r, std::min(w, h) / 2);
  // Without a fresh sub-path the first arc would be joined by a line to whatever point the path
  // ended on.
  cairo_new_sub_path(cr);
  // Angles grow clockwise because y points down. The arcs run from the top right corner round to
  // the top left, and cairo draws the straight sides between them.
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

namespace {

// Alpha 254 already counts as transparent; an image without pixels counts as opaque.
bool HasTransparency(const ImagePixels& image) {
  for (uint32_t p : image.pixels) {
    if ((p >> 24) != 255) return true;
  }
  return false;
}

// Cuts at the last dot only: "tile.big.bmp" gives "tile.big", and a name without a dot stays
// whole.
std::string Stem(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

void Fail(ArtOutput& out, const std::string& path) {
  std::fprintf(stderr, "art: cannot write %s\n", path.c_str());
  out.failed = true;
}

}  // namespace

// Writes the colour as NAME and, only when some pixel is not opaque, the alpha beside it:
// "block.bmp" goes with "block_a.bmp". The image joins the sheet even if a write failed.
void ArtSaveBmp(ArtOutput& out, const std::string& name, const ImagePixels& image) {
  std::string path = out.folder + "/" + name;
  if (!ImageWriteFile(path.c_str(), ImageEncodeBmp24(image))) Fail(out, path);
  std::string companion = out.folder + "/" + Stem(name) + "_a.bmp";
  if (HasTransparency(image)) {
    if (!ImageWriteFile(companion.c_str(), ImageEncodeAlphaBmp(image))) Fail(out, companion);
  } else {
    std::remove(companion.c_str());  // an image that became opaque loses its old companion
  }
  out.items.push_back(SheetItem{name, image});
}

// Unlike ArtSaveBmp, writes the alpha companion for opaque images too; quality applies to the
// colour file only.
void ArtSaveJpeg(ArtOutput& out, const std::string& name, const ImagePixels& image, int quality) {
  std::string path = out.folder + "/" + name;
  if (!ImageWriteFile(path.c_str(), ImageEncodeJpeg(image, quality))) Fail(out, path);
  std::vector<uint8_t> alpha(image.pixels.size());
  for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = uint8_t(image.pixels[i] >> 24);
  std::string companion = out.folder + "/" + Stem(name) + "_a.jpg";
  // NOTE: the companion is coded at full quality: its hard edges must stay 0 and 255.
  if (!ImageWriteFile(companion.c_str(),
                      ImageEncodeJpegGrey(image.width, image.height, alpha, 100))) {
    Fail(out, companion);
  }
  out.items.push_back(SheetItem{name, image});
}

// Puts an image on the sheet without writing a file for it.
void ArtPreview(ArtOutput& out, const std::string& name, const ImagePixels& image) {
  out.items.push_back(SheetItem{name, image});
}

namespace {

void Checkerboard(cairo_t* cr, double x, double y, double w, double h) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  // Squares are drawn whole and cut by the clip: at width 20 the third one would reach 24. The
  // restore at the end lifts the clip again.
  cairo_clip(cr);
  for (int j = 0; j * 8 < h; ++j) {
    for (int i = 0; i * 8 < w; ++i) {
      double v = ((i + j) & 1) ? 0.62 : 0.42;
      cairo_set_source_rgb(cr, v, v, v + 0.04);
      cairo_rectangle(cr, x + i * 8, y + j * 8, 8, 8);
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
}

}  // namespace

// Works in two passes over the items, placing the cells and then drawing them, with cells and
// items matched by index. The output is const here, so a failure shows only in the result and not
// in its failed flag.
bool ArtWriteSheet(const ArtOutput& out, const std::string& title, const std::string& pngPath) {
  const int sheetWidth = 1400, gap = 10, label = 14;
  // Lay out the cells in rows first, so the sheet gets its exact height.
  struct Cell {
    double x, y, scale;
    int w, h;
  };
  std::vector<Cell> cells;
  double x = gap, y = 34, rowHeight = 0;
  for (const SheetItem& item : out.items) {
    // Images wider than 400 are halved and those within 64 by 64 doubled: 500 wide becomes 250,
    // and 32 becomes 64.
    double scale = item.image.width > 400 ? 0.5 : (item.image.width <= 64 && item.image.height <= 64) ? 2.0 : 1.0;
    int w = int(item.image.width * scale), h = int(item.image.height * scale);
    // Room for two views with 4 pixels between them, or for the name at about 6.2 pixels a
    // character if that is wider. A view 64 wide needs 132, and a name of 20 characters 126, so
    // the cell gets 132.
    int cellWidth = std::max(w * 2 + 4, int(item.name.size() * 6.2) + 2);
    // The second condition keeps a cell wider than the sheet in a row that is still empty, instead
    // of leaving a blank row above it.
    if (x + cellWidth > sheetWidth - gap && x > gap) {
      x = gap;
      y += rowHeight + gap;
      rowHeight = 0;
    }
    cells.push_back(Cell{x, y, scale, w, h});
    x += cellWidth + gap;
    rowHeight = std::max(rowHeight, double(h + label));
  }
  int sheetHeight = int(y + rowHeight + gap);
  Canvas sheet = CanvasCreate(sheetWidth, sheetHeight);
  cairo_t* cr = sheet.cr;
  cairo_set_source_rgb(cr, 0.13, 0.14, 0.17);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 18);
  cairo_move_to(cr, gap, 22);
  cairo_show_text(cr, (title + "  (each image: blended over a checkerboard | cut at 127)").c_str());
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 10);
  for (size_t i = 0; i < out.items.size(); ++i) {
    const SheetItem& item = out.items[i];
    const Cell& cell = cells[i];
    ImagePixels cut = item.image;
    // Shows the image as a renderer with an alpha threshold would: 128 becomes fully opaque, 127
    // fully clear.
    for (uint32_t& p : cut.pixels) p = (p >> 24) > 127 ? (p | 0xFF000000u) : 0;
    for (int view = 0; view < 2; ++view) {
      double left = cell.x + view * (cell.w + 4);
      Checkerboard(cr, left, cell.y, cell.w, cell.h);
      cairo_surface_t* picture = SurfaceFromPixels(view == 0 ? item.image : cut);
      cairo_save(cr);
      cairo_translate(cr, left, cell.y);
      cairo_scale(cr, cell.scale, cell.scale);
      cairo_set_source_surface(cr, picture, 0, 0);
      // The filter belongs to the source pattern, so it has to be set after the source. Nearest
      // keeps the pixels sharp when they are enlarged.
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
      cairo_paint(cr);
      cairo_restore(cr);
      cairo_surface_destroy(picture);
    }
    cairo_set_source_rgb(cr, 0.85, 0.88, 0.95);
    cairo_move_to(cr, cell.x, cell.y + cell.h + 11);
    cairo_show_text(cr, item.name.c_str());
  }
  cairo_surface_flush(sheet.surface);
  bool ok = PngWrite(sheet.surface, pngPath);
  CanvasFree(sheet);
  if (!ok) std::fprintf(stderr, "art: cannot write %s\n", pngPath.c_str());
  return ok;
}

namespace {
// Cairo hands over the PNG in successive pieces; closure is the byte vector that collects them in
// order.
cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::vector<uint8_t>*>(closure)->insert(
      static_cast<std::vector<uint8_t>*>(closure)->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}
}  // namespace

// The whole PNG is encoded in memory first, so an encoding error leaves the file at path
// untouched.
bool PngWrite(cairo_surface_t* surface, const std::string& path) {
  std::vector<uint8_t> bytes;
  if (cairo_surface_write_to_png_stream(surface, AppendPng, &bytes) != CAIRO_STATUS_SUCCESS) {
    return false;
  }
  return FileWriteAtomic(path.c_str(), bytes.data(), bytes.size());
}

// Appends to rows without clearing it, one row of words per line; rows may differ in length. Blank
// lines are skipped, as are lines whose first word starts with #; a # further along is kept as
// data.
bool ReadTable(const std::string& path, std::vector<std::vector<std::string>>& rows) {
  std::ifstream file(path);
  if (!file) {
    std::fprintf(stderr, "art: cannot read %s\n", path.c_str());
    return false;
  }
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream words(line);
    std::vector<std::string> row;
    std::string word;
    while (words >> word) row.push_back(word);
    if (row.empty() || row[0][0] == '#') continue;
    rows.push_back(row);
  }
  return true;
}

bool ParseSize(const std::string& text, int& width, int& height) {
  char x = 0;
  char rest = 0;
  // The fourth conversion catches trailing text: "64x32" yields 3 and passes, "64x32px" yields 4
  // and "64" yields 1. width and height may have been changed even when the result is false.
  if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3 || x != 'x') {
    return false;
  }
  return width >= 1 && width <= 1024 && height >= 1 && height <= 1024;
}

bool ArtMakeFolders(const std::string& folder) {
  // mkdir makes one level at a time, so each prefix is made in turn: a, a/b, a/b/c. Starting at 1
  // skips the slash of an absolute path. An empty name makes nothing and returns true.
  for (size_t slash = 1; slash <= folder.size(); ++slash) {
    if (slash != folder.size() && folder[slash] != '/') continue;
    // A folder that is already there counts as made.
    if (mkdir(folder.substr(0, slash).c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return true;
}
