// Game interface image generator: score pop-ups, gravity indicators, the logo halves (blended
// and colour-keyed), the cursor, the nine menu panel pieces, the award medals and the timer.
// The pictures with words (pop-ups, logo, timer frame) are drawn again for every language given,
// from its catalog, into VARIANTS/<code>/autobitmaps/ (the registry loads them in its place).
// Usage: art_ui TILES.txt OUTFOLDER SHEET.png LOCALE VARIANTS [CODE...]
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "art_common.h"
#include "art_words.h"
#include "logo_paint.h"
#include "tile_paint.h"

namespace {

// A longer word is drawn smaller, so it keeps inside the picture with its outline and shadow.
ImagePixels PopUp(const char* text, int width, int height, double size, Colour colour) {
  Canvas canvas = CanvasCreate(width, height);
  FancyText(canvas.cr, text, FittedSize(canvas.cr, text, size, width - 10), width / 2.0,
            height / 2.0, ColourLighten(colour, 0.7), colour, ColourDarken(colour, 0.7), 2.0, true);
  return CanvasTake(canvas);
}

void ArrowPath(cairo_t* cr, double cx, double cy, double scale, double turn) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, turn * kPi);
  cairo_scale(cr, scale, scale);
  PolygonPath(cr, {{-5, -13}, {5, -13}, {5, 1}, {12, 1}, {0, 14}, {-12, 1}, {-5, 1}});
  cairo_restore(cr);
}

// The HUD's gravity indicator: a glass badge with the fall direction.
ImagePixels GravityBadge(double turn) {
  Canvas canvas = CanvasCreate(48, 48);
  cairo_t* cr = canvas.cr;
  cairo_arc(cr, 24, 24, 22, 0, 2 * kPi);
  GradientDraw(cr, cairo_pattern_create_radial(18, 14, 2, 24, 24, 24),
               {{0, {0.35, 0.55, 0.85}}, {1, {0.06, 0.12, 0.28}}}, cairo_fill_preserve);
  cairo_set_source_rgb(cr, 0.55, 0.9, 1.0);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  ArrowPath(cr, 24, 24, 1.15, turn);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.05, 0.2, 0.4);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  return CanvasTake(canvas);
}

// The logo cut into its two halves; the colour-keyed version gets a hard 0/255 edge.
void Logo(const std::vector<TileStyle>& styles, bool keyed, const char* subtitle, ImagePixels& left,
          ImagePixels& right) {
  Canvas canvas = CanvasCreate(kLogoWidth, kLogoHeight);
  LogoPaint(canvas.cr, styles, keyed, subtitle);
  ImagePixels whole = CanvasTake(canvas);
  if (keyed) {
    for (uint32_t& p : whole.pixels) p = (p >> 24) > 127 ? (p | 0xFF000000u) : 0;
  }
  left.width = right.width = kLogoWidth / 2;
  left.height = right.height = kLogoHeight;
  left.pixels.clear();
  right.pixels.clear();
  for (int y = 0; y < kLogoHeight; ++y) {
    for (int x = 0; x < kLogoWidth; ++x) {
      uint32_t p = whole.pixels[size_t(y) * kLogoWidth + size_t(x)];
      (x < kLogoWidth / 2 ? left : right).pixels.push_back(p);
    }
  }
}

// The cursor: drawn with its top-left corner 8 pixels up and left of the pointer, so the tip
// sits at (8, 8).
ImagePixels Cursor() {
  Canvas canvas = CanvasCreate(32, 32);
  cairo_t* cr = canvas.cr;
  auto path = [cr](double dx, double dy) {
    PolygonPath(cr, {{8 + dx, 8 + dy},
                     {8 + dx, 27 + dy},
                     {12.5 + dx, 22.5 + dy},
                     {16 + dx, 30 + dy},
                     {19.5 + dx, 28.5 + dy},
                     {16 + dx, 21 + dy},
                     {22 + dx, 21 + dy}});
  };
  path(1.5, 1.5);
  cairo_set_source_rgba(cr, 0.02, 0.02, 0.1, 0.35);
  cairo_fill(cr);
  path(0, 0);
  GradientDraw(cr, cairo_pattern_create_linear(8, 8, 20, 28),
               {{0, {1, 1, 1}}, {1, {1.0, 0.86, 0.35}}}, cairo_fill_preserve);
  cairo_set_source_rgb(cr, 0.1, 0.08, 0.2);
  cairo_set_line_width(cr, 1.4);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  return CanvasTake(canvas);
}

// The menu panel, drawn 48 pixels square and cut into its nine 16-pixel pieces. The middle and
// the edges are uniform along their tiling direction, so any panel size joins without seams.
void MenuPieces(ArtOutput& out) {
  Canvas canvas = CanvasCreate(48, 48);
  cairo_t* cr = canvas.cr;
  Colour panel = ColourHex("1E2B52");
  RoundedRect(cr, 0, 0, 48, 48, 12);
  SetColour(cr, panel);
  cairo_fill(cr);
  RoundedRect(cr, 1.5, 1.5, 45, 45, 10.5);
  SetColour(cr, ColourHex("F3CF6B"));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  RoundedRect(cr, 4.5, 4.5, 39, 39, 7.5);
  SetColour(cr, ColourHex("6F88C8"), 0.6);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  ImagePixels whole = CanvasTake(canvas);
  const char* names[3][3] = {{"lt_menu.bmp", "t_menu.bmp", "rt_menu.bmp"},
                             {"l_menu.bmp", "m_menu.bmp", "r_menu.bmp"},
                             {"lb_menu.bmp", "b_menu.bmp", "rb_menu.bmp"}};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      ImagePixels piece;
      piece.width = piece.height = 16;
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          piece.pixels.push_back(whole.pixels[size_t(row * 16 + y) * 48 + size_t(column * 16 + x)]);
        }
      }
      ArtSaveBmp(out, names[row][column], piece);
    }
  }
}

// Award medal n (1 to 9): bronze, silver and gold in threes, the count on the face.
ImagePixels Medal(int n) {
  Canvas canvas = CanvasCreate(40, 52);
  cairo_t* cr = canvas.cr;
  Colour metal = n <= 3 ? ColourHex("CD7F32") : n <= 6 ? ColourHex("C8CED8") : ColourHex("FFC83D");
  Colour ribbonA = ColourHex(n <= 3 ? "3D7BF0" : n <= 6 ? "D22B3C" : "46C25A");
  // Ribbon.
  for (int side = 0; side < 2; ++side) {
    PolygonPath(cr, {{side ? 22.0 : 6.0, 1}, {side ? 34.0 : 18.0, 1}, {26, 24}, {14, 24}});
    SetColour(cr, side ? ColourDarken(ribbonA, 0.25) : ribbonA);
    cairo_fill_preserve(cr);
    SetColour(cr, ColourDarken(ribbonA, 0.6));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  cairo_arc(cr, 20, 34, 15.5, 0, 2 * kPi);
  Colour light = ColourLighten(metal, 0.6), dark = ColourDarken(metal, 0.35);
  GradientDraw(cr, cairo_pattern_create_radial(15, 28, 1, 20, 34, 17),
               {{0, light}, {0.6, metal}, {1, dark}}, cairo_fill_preserve);
  SetColour(cr, ColourDarken(metal, 0.6));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_arc(cr, 20, 34, 11.5, 0, 2 * kPi);
  SetColour(cr, ColourDarken(metal, 0.4), 0.7);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  std::string digit = std::to_string(n);
  FancyText(cr, digit.c_str(), 15, 20, 34.5, Colour{1, 1, 1}, ColourLighten(metal, 0.5),
            ColourDarken(metal, 0.7), 1.5, false);
  return CanvasTake(canvas);
}

// The timer: a frame whose left cap hides the bar as it slides left (the bar moves up to 83
// pixels), and the bar itself. Layout: bar at (frame x + 109, frame y + 6); the frame's button
// comes after the bar's in the layout, so it is drawn over it. The label fits between the clock
// and the window.
void Timer(ArtOutput& out, const char* label) {
  Canvas frame = CanvasCreate(200, 30);
  cairo_t* cr = frame.cr;
  RoundedRect(cr, 1, 1, 198, 28, 9);
  GradientDraw(cr, cairo_pattern_create_linear(0, 0, 0, 30),
               {{0, {0.42, 0.5, 0.72}}, {1, {0.14, 0.18, 0.34}}}, cairo_fill_preserve);
  SetColour(cr, ColourHex("F3CF6B"));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // A small clock on the cap.
  cairo_arc(cr, 17, 15, 8, 0, 2 * kPi);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.2);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_move_to(cr, 17, 15);
  cairo_line_to(cr, 17, 10);
  cairo_move_to(cr, 17, 15);
  cairo_line_to(cr, 21, 17);
  cairo_stroke(cr);
  FancyText(cr, label, FittedSize(cr, label, 14, 64), 60, 15, Colour{1, 1, 1},
            Colour{0.8, 0.88, 1}, Colour{0.05, 0.05, 0.15}, 1.5, false);
  // The window the bar shows through: x 109 to 191, y 6 to 23.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_rectangle(cr, 109, 6, 83, 18);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_rectangle(cr, 108.5, 5.5, 84, 19);
  cairo_set_source_rgb(cr, 0.05, 0.05, 0.15);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  ArtSaveBmp(out, "timerframe.bmp", CanvasTake(frame));
}

void TimerBar(ArtOutput& out) {
  Canvas bar = CanvasCreate(83, 18);
  cairo_t* cr = bar.cr;
  GradientDraw(cr, cairo_pattern_create_linear(0, 0, 83, 0),
               {{0, {0.9, 0.2, 0.2}}, {0.45, {1.0, 0.8, 0.2}}, {1, {0.3, 0.9, 0.4}}}, cairo_paint);
  GradientDraw(cr, cairo_pattern_create_linear(0, 0, 0, 18),
               {{0, {1, 1, 1}, 0.55}, {0.5, {1, 1, 1}, 0.05}, {1, {0, 0, 0}, 0.25}}, cairo_paint);
  ArtSaveBmp(out, "timerbar.bmp", CanvasTake(bar));
}

// The board cursor of keyboard and pad play: a frame just inside one cell, a white line between
// two dark ones with brighter corners, so that it reads over every tile kind; the cell stays
// clear. Opaque where it is drawn, so the colour-keyed cut keeps all of it.
ImagePixels BoardCursorFrame(int size) {
  Canvas canvas = CanvasCreate(size, size);
  cairo_t* cr = canvas.cr;
  const double inset = 3.5, radius = size / 8.0;
  RoundedRect(cr, inset, inset, size - 2 * inset, size - 2 * inset, radius);
  cairo_set_source_rgb(cr, 0.04, 0.04, 0.12);
  cairo_set_line_width(cr, 7);
  cairo_stroke_preserve(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // Corner marks in gold over the white line.
  const double arm = size / 4.0, a = inset, b = size - inset;
  const double corners[4][2] = {{a, a}, {b, a}, {a, b}, {b, b}};
  for (const auto& corner : corners) {
    double dx = corner[0] == a ? 1 : -1, dy = corner[1] == a ? 1 : -1;
    cairo_move_to(cr, corner[0] + dx * arm, corner[1]);
    cairo_line_to(cr, corner[0], corner[1]);
    cairo_line_to(cr, corner[0], corner[1] + dy * arm);
  }
  SetColour(cr, ColourHex("FFD84A"));
  cairo_set_line_width(cr, 3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  cairo_stroke(cr);
  return CanvasTake(canvas);
}

// One piece of the menus' focus ring (laid around the focused button by the button runtime).
ImagePixels FocusRingPiece() {
  Canvas canvas = CanvasCreate(3, 3);
  SetColour(canvas.cr, ColourHex("FFD84A"));
  cairo_paint(canvas.cr);
  return CanvasTake(canvas);
}

// One square piece of the tooltips' box, in one colour (the box is laid from them).
ImagePixels TooltipPiece(const char* colour) {
  Canvas canvas = CanvasCreate(8, 8);
  SetColour(canvas.cr, ColourHex(colour));
  cairo_paint(canvas.cr);
  return CanvasTake(canvas);
}

// The target progress bar's frame (140 x 10): a gold edge round a clear window of 136 x 6 at
// (2, 2), which the game fills with the pieces below as the score nears the target.
ImagePixels ProgressFrame() {
  Canvas canvas = CanvasCreate(140, 10);
  cairo_t* cr = canvas.cr;
  SetColour(cr, ColourHex("F3CF6B"));
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_rectangle(cr, 2, 2, 136, 6);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  return CanvasTake(canvas);
}

// One column (1 x 6) of the bar's fill: on the way, and once the target is reached.
ImagePixels ProgressPiece(const char* top, const char* bottom) {
  Canvas canvas = CanvasCreate(1, 6);
  cairo_t* cr = canvas.cr;
  SetColour(cr, ColourHex(top));
  cairo_rectangle(cr, 0, 0, 1, 3);
  cairo_fill(cr);
  SetColour(cr, ColourHex(bottom));
  cairo_rectangle(cr, 0, 3, 1, 3);
  cairo_fill(cr);
  return CanvasTake(canvas);
}

// Every picture that holds words, in the current language of ArtWord.
void WordPictures(ArtOutput& out, const std::vector<TileStyle>& styles) {
  ArtSaveBmp(out, "allclear.bmp", PopUp(ArtWord("ALL CLEAR!"), 256, 32, 26, ColourHex("FFD23F")));
  ArtSaveBmp(out, "combo.bmp", PopUp(ArtWord("COMBO!"), 112, 30, 21, ColourHex("5BD0FF")));
  ArtSaveBmp(out, "cascade.bmp", PopUp(ArtWord("CASCADE!"), 132, 30, 21, ColourHex("6BF07A")));
  ImagePixels left, right;
  Logo(styles, false, ArtWord("a puzzle of moods"), left, right);
  ArtSaveBmp(out, "logoa.bmp", left);
  ArtSaveBmp(out, "logob.bmp", right);
  Logo(styles, true, ArtWord("a puzzle of moods"), left, right);
  ArtSaveBmp(out, "logosa.bmp", left);
  ArtSaveBmp(out, "logosb.bmp", right);
  Timer(out, ArtWord("TIME"));
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: art_ui TILES.txt OUTFOLDER SHEET.png LOCALE VARIANTS [CODE...]\n");
    return 2;
  }
  std::vector<TileStyle> styles;
  if (!TileStylesRead(argv[1], styles) || styles.size() < 7) return 1;
  ArtOutput out;
  out.folder = argv[2];
  // Rising values rise through the colours.
  const char* popColours[9] = {"E8F0FF", "7FE0FF", "5BE08A", "B6F03C", "FFE04A",
                               "FFA53C", "FF6A3C", "FF5CB0", "C88CFF"};
  for (int i = 1; i <= 9; ++i) {
    std::string text = std::to_string(i * 100);
    ArtSaveBmp(out, text + ".bmp", PopUp(text.c_str(), 52, 26, 19, ColourHex(popColours[i - 1])));
  }
  if (!ArtWordsLanguage(argv[4], "en")) return 1;
  WordPictures(out, styles);
  const char* arrows[4] = {"downarrow.bmp", "leftarrow.bmp", "uparrow.bmp", "rightarrow.bmp"};
  for (int d = 0; d < 4; ++d) ArtSaveBmp(out, arrows[d], GravityBadge(d * 0.5));
  ArtSaveBmp(out, "mouse.bmp", Cursor());
  MenuPieces(out);
  for (int n = 1; n <= 9; ++n) ArtSaveBmp(out, "award" + std::to_string(n) + ".bmp", Medal(n));
  TimerBar(out);
  ArtSaveBmp(out, "boardcursor.bmp", BoardCursorFrame(48));
  ArtSaveBmp(out, "sboardcursor.bmp", BoardCursorFrame(36));
  ArtSaveBmp(out, "focusring.bmp", FocusRingPiece());
  ArtSaveBmp(out, "tipfill.bmp", TooltipPiece("1B2142"));
  ArtSaveBmp(out, "tipedge.bmp", TooltipPiece("FFD84A"));
  ArtSaveBmp(out, "progressframe.bmp", ProgressFrame());
  ArtSaveBmp(out, "progressfill.bmp", ProgressPiece("7FE0FF", "3FA8E0"));
  ArtSaveBmp(out, "progressdone.bmp", ProgressPiece("FFE680", "F0B43C"));
  bool failed = !ArtWriteSheet(out, "Interface", argv[3]) || out.failed;
  for (int i = 6; i < argc; ++i) {
    ArtOutput language;
    language.folder = std::string(argv[5]) + "/" + argv[i] + "/autobitmaps";
    if (!ArtWordsLanguage(argv[4], argv[i]) || !ArtMakeFolders(language.folder)) return 1;
    WordPictures(language, styles);
    failed = failed || language.failed;
  }
  return failed ? 1 : 0;
}
