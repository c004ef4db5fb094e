// Tile set generator: the fourteen tile kinds, their ten 3D frames, the twelve dying frames and
// the tick and cross marks, for the normal (48 px) and the small (36 px, "s" names) board.
// Usage: art_tiles TILES.txt OUTFOLDER SHEET.png
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "art_common.h"
#include "tile_paint.h"

namespace {

ImagePixels FlatTile(const TileStyle& style, int size) {
  Canvas canvas = CanvasCreate(size, size);
  TilePaint(canvas.cr, style, size);
  return CanvasTake(canvas);
}

// `top` (straight alpha) laid over the opaque cell image: the result is opaque.
// NOTE: every board image covers its whole cell. The board is drawn half-transparent over the
// last frame without clearing it, so a static tile converges to its own picture within a few
// frames (and a moving one leaves a short trail); a clear pixel in a tile would instead keep
// whatever passed over it, such as the swaying logo, for good.
ImagePixels OverCell(const ImagePixels& cell, const ImagePixels& top) {
  ImagePixels result = cell;
  for (size_t i = 0; i < result.pixels.size(); ++i) {
    uint32_t p = top.pixels[i], q = cell.pixels[i], a = p >> 24;
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
      uint32_t c = (((p >> shift) & 255) * a + ((q >> shift) & 255) * (255 - a) + 127) / 255;
      out |= c << shift;
    }
    result.pixels[i] = out;
  }
  return result;
}

// Premultiplied float picture for the 3D warp.
struct FloatImage {
  int size = 0;
  std::vector<float> rgba;  // premultiplied
};

FloatImage FlatTileFloat(const TileStyle& style, int size) {
  Canvas canvas = CanvasCreate(size, size);
  TilePaint(canvas.cr, style, size);
  cairo_surface_flush(canvas.surface);
  FloatImage image;
  image.size = size;
  image.rgba.resize(size_t(size) * size_t(size) * 4);
  int stride = cairo_image_surface_get_stride(canvas.surface);
  const unsigned char* data = cairo_image_surface_get_data(canvas.surface);
  for (int y = 0; y < size; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
    for (int x = 0; x < size; ++x) {
      float* out = &image.rgba[(size_t(y) * size_t(size) + size_t(x)) * 4];
      out[0] = float((row[x] >> 16) & 255) / 255.0f;
      out[1] = float((row[x] >> 8) & 255) / 255.0f;
      out[2] = float(row[x] & 255) / 255.0f;
      out[3] = float(row[x] >> 24) / 255.0f;
    }
  }
  CanvasFree(canvas);
  return image;
}

void Sample(const FloatImage& image, double u, double v, float out[4]) {
  // u, v in 0..1 over the picture; bilinear, transparent outside.
  double x = u * image.size - 0.5, y = v * image.size - 0.5;
  int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  double fx = x - x0, fy = y - y0;
  for (int c = 0; c < 4; ++c) out[c] = 0;
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 2; ++i) {
      int sx = x0 + i, sy = y0 + j;
      if (sx < 0 || sy < 0 || sx >= image.size || sy >= image.size) continue;
      double w = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
      const float* p = &image.rgba[(size_t(sy) * size_t(image.size) + size_t(sx)) * 4];
      for (int c = 0; c < 4; ++c) out[c] += float(p[c] * w);
    }
  }
}

// The tile turned by its movement: frames 0 to 4 turn about the vertical axis (0: the right
// edge swings away, as when dragged quickly to the right), 5 to 9 about the horizontal axis
// (9: the bottom edge swings away, as when moving down). The slab's side shows as darker layers.
ImagePixels TurnedTile(const FloatImage& flat, int frame, int size) {
  bool horizontal = frame < 5;
  double angle = (horizontal ? (2 - frame) : (frame - 7)) * 24.0 * kPi / 180.0;
  double c = std::cos(angle), s = std::sin(angle);
  const double distance = 2.6, thickness = 0.13;
  const int layers = 7, grid = 3;
  std::vector<float> out(size_t(size) * size_t(size) * 4, 0.0f);
  for (int layer = layers; layer >= 0; --layer) {
    double w = thickness * layer / layers;  // depth behind the face
    float shade = layer == 0 ? 1.0f : float(0.42 + 0.12 * (1.0 - double(layer) / layers));
    for (int py = 0; py < size; ++py) {
      for (int px = 0; px < size; ++px) {
        float acc[4] = {0, 0, 0, 0};
        for (int sy = 0; sy < grid; ++sy) {
          for (int sx = 0; sx < grid; ++sx) {
            double X = (px + (sx + 0.5) / grid) / size - 0.5;
            double Y = (py + (sy + 0.5) / grid) / size - 0.5;
            // Screen position (X, Y) seen from a camera `distance` in front of the board; the
            // layer plane is turned by `angle`. Solve for its plane coordinates (u, v).
            double a = horizontal ? X : Y;
            double across = (a * (w * c + distance) - w * s * distance) / (a * s + c * distance);
            double depth = -across * s + w * c;
            double along = (horizontal ? Y : X) * (depth + distance) / distance;
            double u = horizontal ? across : along, v = horizontal ? along : across;
            float p[4];
            Sample(flat, u + 0.5, v + 0.5, p);
            for (int k = 0; k < 4; ++k) acc[k] += p[k];
          }
        }
        float* dst = &out[(size_t(py) * size_t(size) + size_t(px)) * 4];
        float n = float(grid * grid);
        float alpha = acc[3] / n;
        for (int k = 0; k < 3; ++k) dst[k] = acc[k] / n * shade + dst[k] * (1 - alpha);
        dst[3] = alpha + dst[3] * (1 - alpha);
      }
    }
  }
  // Straight alpha through a cairo surface, so the colour bleeding matches the flat images.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_surface_flush(surface);
  int stride = cairo_image_surface_get_stride(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  for (int y = 0; y < size; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
    for (int x = 0; x < size; ++x) {
      const float* p = &out[(size_t(y) * size_t(size) + size_t(x)) * 4];
      auto q = [](float v) { return uint32_t(std::lround(std::fmin(1.0f, std::fmax(0.0f, v)) * 255)); };
      uint32_t a = q(p[3]);
      uint32_t r = std::min(a, q(p[0])), g = std::min(a, q(p[1])), b = std::min(a, q(p[2]));
      row[x] = a << 24 | r << 16 | g << 8 | b;
    }
  }
  cairo_surface_mark_dirty(surface);
  ImagePixels image = SurfacePixels(surface);
  cairo_surface_destroy(surface);
  return image;
}

// Dying step 1 to 12: the tile bursts into a ring of light and sparks that fade out.
ImagePixels DyingFrame(int step, int size) {
  Canvas canvas = CanvasCreate(size, size);
  cairo_t* cr = canvas.cr;
  cairo_scale(cr, size / 48.0, size / 48.0);
  double t = (step - 1) / 11.0;
  double fade = 1.0 - std::pow(t, 1.3);
  // Core flash, strongest in the first steps.
  double core = std::fmax(0.0, 1.0 - t * 2.2);
  if (core > 0) {
    GradientDraw(cr, cairo_pattern_create_radial(24, 24, 0, 24, 24, 10 + 14 * t),
                 {{0, {1, 1, 1}, core}, {0.5, {1, 0.92, 0.55}, core * 0.8}, {1, {1, 0.6, 0.2}, 0}},
                 cairo_paint);
  }
  // Expanding ring.
  double radius = 5 + 17 * std::sqrt(t);
  cairo_set_line_width(cr, 1.5 + 5.5 * (1 - t));
  cairo_arc(cr, 24, 24, radius, 0, 2 * kPi);
  cairo_set_source_rgba(cr, 1, 0.85, 0.4, 0.9 * fade);
  cairo_stroke(cr);
  // Eight rays that grow and thin out, turning a little each step.
  for (int i = 0; i < 8; ++i) {
    double a = i * kPi / 4 + t * 0.6;
    double r0 = 3 + 12 * t, r1 = r0 + 6 + 6 * (1 - t);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 2.6 * (1 - t) + 0.6);
    cairo_move_to(cr, 24 + r0 * std::cos(a), 24 + r0 * std::sin(a));
    cairo_line_to(cr, 24 + r1 * std::cos(a), 24 + r1 * std::sin(a));
    cairo_set_source_rgba(cr, 1, 1, 0.85, fade);
    cairo_stroke(cr);
  }
  // Sparks flying out between the rays.
  for (int i = 0; i < 8; ++i) {
    double a = i * kPi / 4 + kPi / 8 - t * 0.4;
    double r = 6 + 18 * t;
    double spark = 2.4 * (1 - t) + 0.5;
    cairo_arc(cr, 24 + r * std::cos(a), 24 + r * std::sin(a), spark, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 0.7 + 0.3 * (i & 1), 0.35, fade);
    cairo_fill(cr);
  }
  return CanvasTake(canvas);
}

// Tick (a tile of a potential combo) and cross marks: a glowing frame with a badge.
ImagePixels MarkImage(bool tick, int size) {
  Canvas canvas = CanvasCreate(size, size);
  cairo_t* cr = canvas.cr;
  cairo_scale(cr, size / 48.0, size / 48.0);
  Colour colour = tick ? ColourHex("3DF07A") : ColourHex("FF4A4A");
  RoundedRect(cr, 2.5, 2.5, 43, 43, 9);
  SetColour(cr, colour, 0.35);
  cairo_set_line_width(cr, 5);
  cairo_stroke_preserve(cr);
  SetColour(cr, ColourLighten(colour, 0.5), 1.0);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // Badge in the lower right corner.
  cairo_arc(cr, 35, 35, 9.5, 0, 2 * kPi);
  SetColour(cr, ColourDarken(colour, 0.55));
  cairo_fill_preserve(cr);
  SetColour(cr, Colour{1, 1, 1});
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 3);
  if (tick) {
    cairo_move_to(cr, 30.5, 35.5);
    cairo_line_to(cr, 33.8, 39);
    cairo_line_to(cr, 40, 31);
  } else {
    cairo_move_to(cr, 31, 31);
    cairo_line_to(cr, 39, 39);
    cairo_move_to(cr, 39, 31);
    cairo_line_to(cr, 31, 39);
  }
  SetColour(cr, ColourLighten(colour, 0.6));
  cairo_stroke(cr);
  return CanvasTake(canvas);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: art_tiles TILES.txt OUTFOLDER SHEET.png\n");
    return 2;
  }
  std::vector<TileStyle> styles;
  if (!TileStylesRead(argv[1], styles)) return 1;
  ArtOutput out;
  out.folder = argv[2];
  for (int board = 0; board < 2; ++board) {
    int size = board == 0 ? 48 : 36;
    std::string prefix = board == 0 ? "" : "s";
    ImagePixels cell;
    for (const TileStyle& style : styles) {
      if (style.shape == "empty") cell = FlatTile(style, size);
    }
    if (cell.pixels.empty()) {
      std::fprintf(stderr, "art: %s: no tile of shape 'empty'\n", argv[1]);
      return 1;
    }
    for (const TileStyle& style : styles) {
      std::string file = style.name + ".bmp";
      bool empty = style.shape == "empty";
      ImagePixels flat = empty ? cell : OverCell(cell, FlatTile(style, size));
      ArtSaveBmp(out, prefix + file, flat);
      FloatImage source = FlatTileFloat(style, size * 4);
      for (int frame = 0; frame < 10; ++frame) {
        // Frames 2 and 7 are the tile at rest: the flat image itself. The tile turns in its
        // cell; the cell itself stays put.
        bool rest = frame == 2 || frame == 7 || empty;
        ImagePixels turned = rest ? flat : OverCell(cell, TurnedTile(source, frame, size));
        ArtSaveBmp(out, prefix + std::to_string(frame) + file, turned);
      }
    }
    // The tile is gone at once: the burst plays in the empty cell.
    for (int step = 1; step <= 12; ++step) {
      ArtSaveBmp(out, prefix + "dying" + std::to_string(step) + ".bmp",
                 OverCell(cell, DyingFrame(step, size)));
    }
    ArtSaveBmp(out, prefix + "tick.bmp", MarkImage(true, size));
    ArtSaveBmp(out, prefix + "cross.bmp", MarkImage(false, size));
  }
  ArtWriteSheet(out, "Tiles", argv[3]);
  return out.failed ? 1 : 0;
}
