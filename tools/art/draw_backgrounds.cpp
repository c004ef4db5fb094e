// Background picture generator: art/ui/title.jpg and art/ui/main.jpg (800 x 600) with their
// "_a.jpg" companions. The main picture is drawn over the board every frame: its companion is 0
// over the board rectangle (112, 45)-(688, 477), so the board shows through, and 255 elsewhere.
// It frames the board and carries three HUD panels for the main layout's fields and buttons:
//   left (8, 37)-(100, 485), right (700, 37)-(792, 485), bottom (8, 493)-(792, 592).
// The title picture is opaque; its band (40, 498)-(760, 574) sits under the hint text.
// The title picture, which carries the logo, is drawn again for every language given, from its
// catalog, as VARIANTS/<code>/ui/title.jpg.
// Usage: art_backgrounds TILES.txt OUTFOLDER SHEET.png LOCALE VARIANTS [CODE...]
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "art_common.h"
#include "art_words.h"
#include "logo_paint.h"
#include "tile_paint.h"

namespace {

const int kBoardLeft = 112, kBoardTop = 45, kBoardRight = 688, kBoardBottom = 477;

// A fixed little generator so the scattered decorations land in the same places every build.
struct Scatter {
  uint32_t state;
  double Next() {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) / double(1 << 24);
  }
};

void Shadow(cairo_t* cr, double x0, double y0, double x1, double y1, double radius) {
  for (int k = 0; k < 4; ++k) {
    RoundedRect(cr, x0 + 2 - k, y0 + 4 - k, x1 - x0 + 2 * k, y1 - y0 + 2 * k, radius + k);
    cairo_set_source_rgba(cr, 0.0, 0.0, 0.08, 0.09);
    cairo_fill(cr);
  }
}

void Panel(cairo_t* cr, double x0, double y0, double x1, double y1) {
  Shadow(cr, x0, y0, x1, y1, 12);
  RoundedRect(cr, x0, y0, x1 - x0, y1 - y0, 12);
  GradientDraw(cr, cairo_pattern_create_linear(0, y0, 0, y1),
               {{0, {0.12, 0.17, 0.36}, 0.92}, {1, {0.06, 0.09, 0.22}, 0.92}}, cairo_fill_preserve);
  cairo_set_source_rgb(cr, 0.95, 0.81, 0.42);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  RoundedRect(cr, x0 + 4, y0 + 4, x1 - x0 - 8, y1 - y0 - 8, 9);
  cairo_set_source_rgba(cr, 0.45, 0.55, 0.85, 0.45);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // A soft sheen across the top of the panel.
  cairo_save(cr);
  RoundedRect(cr, x0 + 4, y0 + 4, x1 - x0 - 8, y1 - y0 - 8, 9);
  cairo_clip(cr);
  double sheen = std::fmin(60.0, (y1 - y0) * 0.3);
  GradientDraw(cr, cairo_pattern_create_linear(0, y0, 0, y0 + sheen),
               {{0, {1, 1, 1}, 0.10}, {1, {1, 1, 1}, 0.0}}, cairo_paint);
  cairo_restore(cr);
}

// Faint tiles drifting over a backdrop.
struct Area {
  double x0, y0, x1, y1;
};

// Tiles keep out of every area of `keepOut`, widened by half their size.
void Drift(cairo_t* cr, const std::vector<TileStyle>& styles, uint32_t seed, int count,
           double minSize, double maxSize, double alpha, const std::vector<Area>& keepOut = {}) {
  Scatter scatter{seed};
  for (int i = 0; i < count;) {
    double x = scatter.Next() * 860 - 30, y = scatter.Next() * 660 - 30;
    double size = minSize + scatter.Next() * (maxSize - minSize);
    bool blocked = false;
    for (const Area& area : keepOut) {
      blocked = blocked || (x > area.x0 - size / 2 && x < area.x1 + size / 2 &&
                            y > area.y0 - size / 2 && y < area.y1 + size / 2);
    }
    if (blocked) continue;
    ++i;
    double turn = (scatter.Next() - 0.5) * 1.2;
    const TileStyle& style = styles[size_t(scatter.Next() * 7) % 7];
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, turn);
    cairo_translate(cr, -size / 2, -size / 2);
    cairo_push_group(cr);
    TilePaint(cr, style, size);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
  }
}

ImagePixels MainPicture(const std::vector<TileStyle>& styles) {
  Canvas canvas = CanvasCreate(800, 600);
  cairo_t* cr = canvas.cr;
  GradientDraw(cr, cairo_pattern_create_linear(0, 0, 800, 600),
               {{0, {0.10, 0.08, 0.30}}, {0.55, {0.13, 0.20, 0.45}}, {1, {0.05, 0.30, 0.42}}},
               cairo_paint);
  Drift(cr, styles, 7, 40, 30, 70, 0.16);
  Panel(cr, 8, 37, 100, 485);
  Panel(cr, 700, 37, 792, 485);
  Panel(cr, 8, 493, 792, 592);
  // The board frame: a bevelled rim around the well.
  Shadow(cr, kBoardLeft - 9, kBoardTop - 9, kBoardRight + 9, kBoardBottom + 9, 10);
  RoundedRect(cr, kBoardLeft - 9, kBoardTop - 9, kBoardRight - kBoardLeft + 18,
              kBoardBottom - kBoardTop + 18, 10);
  GradientDraw(cr, cairo_pattern_create_linear(0, kBoardTop - 9, 0, kBoardBottom + 9),
               {{0, {0.98, 0.88, 0.55}}, {0.5, {0.78, 0.58, 0.22}}, {1, {0.55, 0.36, 0.12}}},
               cairo_fill);
  cairo_rectangle(cr, kBoardLeft - 3, kBoardTop - 3, kBoardRight - kBoardLeft + 6,
                  kBoardBottom - kBoardTop + 6);
  cairo_set_source_rgb(cr, 0.2, 0.12, 0.05);
  cairo_fill(cr);
  // Studs at the rim's corners.
  const double studs[4][2] = {{kBoardLeft - 5.5, kBoardTop - 5.5}, {kBoardRight + 5.5, kBoardTop - 5.5},
                              {kBoardLeft - 5.5, kBoardBottom + 5.5}, {kBoardRight + 5.5, kBoardBottom + 5.5}};
  for (const auto& stud : studs) {
    cairo_arc(cr, stud[0], stud[1], 3.2, 0, 2 * kPi);
    GradientDraw(cr,
                 cairo_pattern_create_radial(stud[0] - 1, stud[1] - 1, 0.3, stud[0], stud[1], 3.4),
                 {{0, {1, 1, 0.9}}, {1, {0.6, 0.4, 0.1}}}, cairo_fill);
  }
  // The well: fully clear, so the board drawn before the picture shows through unchanged.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_rectangle(cr, kBoardLeft, kBoardTop, kBoardRight - kBoardLeft, kBoardBottom - kBoardTop);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  ImagePixels image = CanvasTake(canvas);
  // Clear pixels are black: the colour-keyed renderer copies the picture whole, and black is
  // what lies under the board there.
  for (uint32_t& p : image.pixels) {
    if ((p >> 24) == 0) p = 0;
  }
  return image;
}

ImagePixels TitlePicture(const std::vector<TileStyle>& styles, const char* subtitle) {
  Canvas canvas = CanvasCreate(800, 600);
  cairo_t* cr = canvas.cr;
  GradientDraw(cr, cairo_pattern_create_linear(0, 0, 0, 600),
               {{0, {0.16, 0.09, 0.38}}, {0.55, {0.45, 0.22, 0.62}}, {1, {0.96, 0.55, 0.42}}},
               cairo_paint);
  // Soft rays from behind the logo.
  for (int i = 0; i < 18; ++i) {
    double a0 = i * 2 * kPi / 18, a1 = a0 + kPi / 18;
    cairo_move_to(cr, 400, 200);
    cairo_arc(cr, 400, 200, 900, a0, a1);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 0.95, 0.8, 0.06);
    cairo_fill(cr);
  }
  GradientDraw(cr, cairo_pattern_create_radial(400, 200, 10, 400, 200, 330),
               {{0, {1, 0.95, 0.8}, 0.45}, {1, {1, 0.95, 0.8}, 0.0}}, cairo_paint);
  const std::vector<Area> clear = {{70, 80, 730, 300}, {40, 498, 760, 574}};
  Drift(cr, styles, 99, 14, 40, 60, 0.35, clear);
  Drift(cr, styles, 1234, 7, 70, 110, 0.9, clear);
  // The logo, large, in the middle of the upper half.
  cairo_save(cr);
  cairo_translate(cr, 400 - kLogoWidth * 1.45 / 2, 200 - kLogoHeight * 1.45 / 2);
  cairo_scale(cr, 1.45, 1.45);
  LogoPaint(cr, styles, false, subtitle);
  cairo_restore(cr);
  // The band under the hint text.
  RoundedRect(cr, 40, 498, 720, 76, 16);
  cairo_set_source_rgba(cr, 0.06, 0.04, 0.16, 0.72);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 1, 0.85, 0.5, 0.8);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  return CanvasTake(canvas);
}

// The game screen as the blending renderer builds it: a random board of tiles drawn at the
// half-transparent tint of the flat tile set over black, the idle-board logo, and the main
// picture over everything. Only for the review sheet.
ImagePixels GamePreview(const std::vector<TileStyle>& styles, const ImagePixels& picture) {
  Canvas canvas = CanvasCreate(800, 600);
  cairo_t* cr = canvas.cr;
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  Scatter scatter{2024};
  for (int column = 0; column < 12; ++column) {
    for (int row = 0; row < 9; ++row) {
      double pick = scatter.Next();
      size_t kind = pick < 0.9 ? size_t(pick / 0.9 * 7) % 7 : pick < 0.94 ? 11 : pick < 0.97 ? 12 : 13;
      cairo_save(cr);
      cairo_translate(cr, kBoardLeft + column * 48, kBoardTop + row * 48);
      cairo_push_group(cr);
      TilePaint(cr, styles[kind], 48);
      cairo_pop_group_to_source(cr);
      cairo_paint_with_alpha(cr, 128 / 255.0);
      cairo_restore(cr);
    }
  }
  cairo_save(cr);
  cairo_translate(cr, kBoardLeft + (576 - kLogoWidth) / 2, kBoardTop + (432 - kLogoHeight) / 2);
  LogoPaint(cr, styles, false, "a puzzle of moods");
  cairo_restore(cr);
  cairo_surface_t* over = SurfaceFromPixels(picture);
  cairo_set_source_surface(cr, over, 0, 0);
  cairo_paint(cr);
  cairo_surface_destroy(over);
  return CanvasTake(canvas);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr,
                 "usage: art_backgrounds TILES.txt OUTFOLDER SHEET.png LOCALE VARIANTS [CODE...]\n");
    return 2;
  }
  std::vector<TileStyle> styles;
  if (!TileStylesRead(argv[1], styles) || styles.size() < 7) return 1;
  ArtOutput out;
  out.folder = argv[2];
  ArtSaveJpeg(out, "title.jpg", TitlePicture(styles, "a puzzle of moods"), 92);
  ImagePixels mainPicture = MainPicture(styles);
  ArtSaveJpeg(out, "main.jpg", mainPicture, 92);
  ArtPreview(out, "preview: idle board under main.jpg", GamePreview(styles, mainPicture));
  bool failed = !ArtWriteSheet(out, "Backgrounds", argv[3]) || out.failed;
  // The title carries the logo's subtitle: once more in each language given.
  for (int i = 6; i < argc; ++i) {
    ArtOutput language;
    language.folder = std::string(argv[5]) + "/" + argv[i] + "/ui";
    if (!ArtWordsLanguage(argv[4], argv[i]) || !ArtMakeFolders(language.folder)) return 1;
    ArtSaveJpeg(language, "title.jpg", TitlePicture(styles, ArtWord("a puzzle of moods")), 92);
    failed = failed || language.failed;
  }
  return failed ? 1 : 0;
}
