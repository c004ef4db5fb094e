// Button image generator: one line of data/art/buttons.txt ("name WxH style [symbol]") gives
// name.bmp, name_over.bmp and name_down.bmp (normal, hover, pressed); the "field" style gives
// only name.bmp, a recessed HUD field that never changes state.
// Styles: blue, green, red, gold, purple, grey, each optionally "-round" (a circle or stadium)
// or "-square" (small corner radius); "field". Symbols: play, pause, close, back, next, music,
// nomusic, check, question, gear, minus, plus, none.
// Usage: art_buttons BUTTONS.txt OUTFOLDER SHEET.png
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "art_common.h"

namespace {

// These are the only colour names a button line may use. main checks a name against this map
// before calling at(), so at() cannot throw there.
const std::map<std::string, std::string> kColours = {
    {"blue", "3D7BF0"}, {"green", "3FB85A"}, {"red", "D8404E"},
    {"gold", "F0B43A"}, {"purple", "8E5BE0"}, {"grey", "7E8AA3"}};

// Draws in a 24-unit square centred on (cx, cy), scaled so that the square is s pixels wide. The
// branches only build a path; the code after them outlines and paints it, so a new symbol needs
// just its path and the right value of fill. A name without a branch, such as "none", draws
// nothing.
void Symbol(cairo_t* cr, const std::string& symbol, double cx, double cy, double s) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, s / 24.0, s / 24.0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_new_path(cr);
  bool fill = true;
  if (symbol == "play" || symbol == "next") {
    cairo_move_to(cr, -6, -9);
    cairo_line_to(cr, 9, 0);
    cairo_line_to(cr, -6, 9);
    cairo_close_path(cr);
  } else if (symbol == "back") {
    cairo_move_to(cr, 6, -9);
    cairo_line_to(cr, -9, 0);
    cairo_line_to(cr, 6, 9);
    cairo_close_path(cr);
  } else if (symbol == "minus" || symbol == "plus") {
    // Open lines enclose no area, so they are painted by stroking.
    fill = false;
    cairo_move_to(cr, -8, 0);
    cairo_line_to(cr, 8, 0);
    if (symbol == "plus") {
      cairo_move_to(cr, 0, -8);
      cairo_line_to(cr, 0, 8);
    }
  } else if (symbol == "pause") {
    cairo_rectangle(cr, -7, -9, 5, 18);
    cairo_rectangle(cr, 2, -9, 5, 18);
  } else if (symbol == "close") {
    fill = false;
    cairo_move_to(cr, -7, -7);
    cairo_line_to(cr, 7, 7);
    cairo_move_to(cr, 7, -7);
    cairo_line_to(cr, -7, 7);
  } else if (symbol == "check") {
    fill = false;
    cairo_move_to(cr, -8, 0);
    cairo_line_to(cr, -2, 6);
    cairo_line_to(cr, 8, -6);
  } else if (symbol == "music" || symbol == "nomusic") {
    cairo_arc(cr, -5, 6, 3.5, 0, 2 * kPi);
    // Without a new sub-path, cairo would join the two note heads with a straight line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 6, 4, 3.5, 0, 2 * kPi);
    cairo_rectangle(cr, -2.5, -9, 2, 15);
    cairo_rectangle(cr, 8.5, -11, 2, 15);
    // The beam overlaps both stems. All the parts run in the same direction, so the default
    // winding rule fills the overlaps instead of cutting holes.
    PolygonPath(cr, {{-2.5, -9}, {10.5, -11}, {10.5, -7}, {-2.5, -5}});
  } else if (symbol == "question") {
    TextPathCentred(cr, "?", 22, 0, 0);
  } else if (symbol == "gear") {
    for (int i = 0; i < 8; ++i) {
      double a = i * kPi / 4;
      cairo_save(cr);
      // Points are transformed as they enter the path and cairo_restore leaves the path alone, so
      // each tooth keeps its own turn of 45 degrees.
      cairo_rotate(cr, a);
      cairo_rectangle(cr, -2.5, -11, 5, 5);
      cairo_restore(cr);
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 7.5, 0, 2 * kPi);
  } else {
    // Balances the cairo_save at the top before leaving early.
    cairo_restore(cr);
    return;
  }
  // Dark outline under a white symbol.
  cairo_set_source_rgba(cr, 0.05, 0.05, 0.15, 0.85);
  // A stroke is centred on its path. Filled shapes show 3.5 / 2 = 1.75 units of outline outside
  // their edge; line symbols get (7 - 3.5) / 2 = 1.75 on each side of the white line, so both
  // kinds look alike.
  cairo_set_line_width(cr, fill ? 3.5 : 7);
  cairo_stroke_preserve(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  if (fill) {
    cairo_fill(cr);
  } else {
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
  }
  // The slash comes after the white notes so that it crosses over them.
  if (symbol == "nomusic") {
    cairo_move_to(cr, -10, 10);
    cairo_line_to(cr, 10, -10);
    cairo_set_source_rgba(cr, 0.05, 0.05, 0.15, 0.85);
    cairo_set_line_width(cr, 6);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 1, 0.4, 0.4);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  if (symbol == "gear") {
    cairo_arc(cr, 0, 0, 3, 0, 2 * kPi);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.3);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// Only builds the path. The default radius grows with the height up to 10: a height of 13 gives 5,
// and 26 or more gives 10.
void Outline(cairo_t* cr, const std::string& shape, double x, double y, double w, double h) {
  double radius = shape == "round" ? std::fmin(w, h) / 2 : shape == "square" ? 4 : std::fmin(10.0, h / 2.6);
  RoundedRect(cr, x, y, w, h, radius);
}

// state 0 normal, 1 hover, 2 pressed.
ImagePixels Button(int width, int height, Colour base, const std::string& shape,
                   const std::string& symbol, int state) {
  Canvas canvas = CanvasCreate(width, height);
  cairo_t* cr = canvas.cr;
  double press = state == 2 ? 1 : 0;
  Colour colour = state == 1 ? ColourLighten(base, 0.22) : state == 2 ? ColourDarken(base, 0.15) : base;
  // Pressing moves the face down one pixel, while the shadow offset below shrinks by the same
  // amount. The shadow therefore stays at y = 3.5 and ends at height - 0.5 in every state.
  double x = 1.5, y = 1.5 + press, w = width - 3.0, h = height - 4.0;
  // Drop shadow under the button (flatter when pressed).
  Outline(cr, shape, x, y + 2 - press, w, h);
  cairo_set_source_rgba(cr, 0, 0, 0.1, 0.45);
  cairo_fill(cr);
  if (state == 1) {
    // The glow's outer edge is at 1.5 - 0.5 - 1 = 0, exactly on the canvas edge; a wider line or
    // smaller margin would be clipped. The face drawn next covers its inner part.
    Outline(cr, shape, x - 0.5, y - 0.5, w + 1, h + 1);
    cairo_set_source_rgba(cr, 1, 0.92, 0.55, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  Outline(cr, shape, x + 1, y + 1, w - 2, h - 2);
  Colour top = ColourLighten(colour, state == 2 ? 0.05 : 0.35), bottom = ColourDarken(colour, 0.3);
  GradientDraw(cr, cairo_pattern_create_linear(0, y, 0, y + h), {{0, top}, {1, bottom}},
               cairo_fill_preserve);
  // The rim uses base, not colour, so it stays the same in all three states.
  SetColour(cr, ColourDarken(base, 0.6));
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  // Gloss on the upper half, weaker when pressed.
  cairo_save(cr);
  Outline(cr, shape, x + 3, y + 2.5, w - 6, h * 0.48);
  GradientDraw(cr, cairo_pattern_create_linear(0, y + 2, 0, y + h * 0.5),
               {{0, {1, 1, 1}, state == 2 ? 0.18 : 0.45}, {1, {1, 1, 1}, 0.04}}, cairo_fill);
  cairo_restore(cr);
  // The centre follows y, so the symbol sinks with the pressed face. A 48x48 button gives min(45,
  // 44) * 0.55 = 24.2, close to the symbol's own 24 units.
  Symbol(cr, symbol, width / 2.0, y + h / 2.0, std::fmin(w, h) * 0.55);
  return CanvasTake(canvas);
}

ImagePixels Field(int width, int height) {
  Canvas canvas = CanvasCreate(width, height);
  cairo_t* cr = canvas.cr;
  // The half-pixel inset puts the one-pixel border stroked below on whole pixels, so its straight
  // sides stay sharp.
  RoundedRect(cr, 0.5, 0.5, width - 1.0, height - 1.0, std::fmin(7.0, height / 3.0));
  GradientDraw(cr, cairo_pattern_create_linear(0, 0, 0, height),
               {{0, {0.03, 0.05, 0.12}}, {1, {0.09, 0.13, 0.27}}}, cairo_fill_preserve);
  cairo_set_source_rgb(cr, 0.45, 0.55, 0.8);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // Inner shadow along the top edge.
  cairo_rectangle(cr, 4, 1.5, width - 8.0, 2);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
  cairo_fill(cr);
  return CanvasTake(canvas);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: art_buttons BUTTONS.txt OUTFOLDER SHEET.png\n");
    return 2;
  }
  std::vector<std::vector<std::string>> rows;
  if (!ReadTable(argv[1], rows)) return 1;
  ArtOutput out;
  out.folder = argv[2];
  for (const std::vector<std::string>& row : rows) {
    int width = 0, height = 0;
    std::string style = row.size() >= 3 ? row[2] : "";
    // "gold-round" splits into "gold" and "round". Without a dash, the whole word is the colour
    // and the shape stays empty, which selects the default corners.
    std::string colourName = style.substr(0, style.find('-'));
    std::string shape = style.find('-') == std::string::npos ? "" : style.substr(style.find('-') + 1);
    // The word count is tested first, so row[1] is read only when it exists.
    bool ok = (row.size() == 3 || row.size() == 4) && ParseSize(row[1], width, height) &&
              (style == "field" || kColours.count(colourName)) &&
              (shape.empty() || shape == "round" || shape == "square");
    // NOTE: the bitmap registry skips every name holding "_a." as an alpha companion.
    if (ok && (row[0].find("_a.") != std::string::npos || row[0].find('.') != std::string::npos ||
               row[0].find('/') != std::string::npos)) {
      ok = false;
    }
    // One bad line ends the run, but images from earlier lines have already been passed to
    // ArtSaveBmp.
    if (!ok) {
      std::fprintf(stderr, "art: %s: bad button line starting '%s'\n", argv[1], row[0].c_str());
      return 1;
    }
    if (style == "field") {
      ArtSaveBmp(out, row[0] + ".bmp", Field(width, height));
      continue;
    }
    std::string symbol = row.size() == 4 ? row[3] : "none";
    // The order must match Button's state numbers: the index picks both the suffix and the look.
    const char* suffixes[3] = {".bmp", "_over.bmp", "_down.bmp"};
    for (int state = 0; state < 3; ++state) {
      ArtSaveBmp(out, row[0] + suffixes[state],
                 Button(width, height, ColourHex(kColours.at(colourName)), shape, symbol, state));
    }
  }
  ArtWriteSheet(out, "Buttons", argv[3]);
  return out.failed ? 1 : 0;
}
