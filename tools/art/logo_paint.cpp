// The logo and the pop-up lettering, shared by the interface images and the title picture.
// Depends on: cairo, the tile painter.
#include "logo_paint.h"

#include <cmath>

double FittedSize(cairo_t* cr, const char* text, double size, double width) {
  cairo_save(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text, &extents);
  cairo_restore(cr);
  // Text width grows with the size: one step down to the width, in half points.
  if (extents.width <= width || extents.width <= 0) return size;
  return std::floor(size * width / extents.width * 2) / 2;
}

// Bold text with a vertical gradient, a dark outline and a soft shadow: the pop-up look.
void FancyText(cairo_t* cr, const char* text, double size, double cx, double cy, Colour top,
               Colour bottom, Colour outline, double outlineWidth, bool shadow) {
  if (shadow) {
    // One group at one alpha: the shadow stays below 127 everywhere, so the colour-keyed
    // renderer drops it whole instead of leaving dark blobs where stroke and fill overlap.
    cairo_save(cr);
    cairo_push_group(cr);
    TextPathCentred(cr, text, size, cx + 1.5, cy + 2);
    cairo_set_source_rgb(cr, 0.02, 0.02, 0.1);
    cairo_set_line_width(cr, outlineWidth * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.45);
    cairo_restore(cr);
  }
  TextPathCentred(cr, text, size, cx, cy);
  SetColour(cr, outline);
  cairo_set_line_width(cr, outlineWidth * 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  GradientDraw(cr, cairo_pattern_create_linear(0, cy - size / 2, 0, cy + size / 2),
               {{0, top}, {1, bottom}}, cairo_fill);
}

void LogoPaint(cairo_t* cr, const std::vector<TileStyle>& styles, bool keyed, const char* subtitle) {
  const char* letters = "TUMBRIX";
  const char* colours[7] = {"FF8A1F", "F06AA8", "D22B3C", "3D7BF0", "46C25A", "8E5BE0", "FFD93D"};
  // Letter size chosen so the word ends before the tile at the right.
  const double size = 64, baseline = 80;
  double total = 0;
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  for (int i = 0; i < 7; ++i) {
    char letter[2] = {letters[i], 0};
    cairo_text_extents_t extents;
    cairo_text_extents(cr, letter, &extents);
    total += extents.x_advance - 2;
  }
  const double start = 14 + (330 - total) / 2;
  double x = start;
  for (int pass = keyed ? 1 : 0; pass < 2; ++pass) {
    x = start;
    for (int i = 0; i < 7; ++i) {
      char letter[2] = {letters[i], 0};
      cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
      cairo_set_font_size(cr, size);
      cairo_text_extents_t extents;
      cairo_text_extents(cr, letter, &extents);
      double wobble = (i % 2 ? -4 : 4);
      cairo_save(cr);
      cairo_translate(cr, x + extents.width / 2, baseline - 28 + wobble);
      cairo_rotate(cr, (i % 2 ? 0.06 : -0.06));
      double cx = 0, cy = 0;
      if (pass == 0) {
        // Soft shadow, offset down and right.
        for (int k = 0; k < 4; ++k) {
          TextPathCentred(cr, letter, size, cx + 4, cy + 6);
          cairo_set_source_rgba(cr, 0, 0, 0.1, 0.12);
          cairo_set_line_width(cr, 12 - k * 2.5);
          cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
          cairo_stroke_preserve(cr);
          cairo_fill(cr);
        }
      } else {
        Colour c = ColourHex(colours[i]);
        FancyText(cr, letter, size, cx, cy, ColourLighten(c, 0.55), c, Colour{0.08, 0.06, 0.16},
                  4.5, false);
        // White highlight on the upper half.
        cairo_save(cr);
        TextPathCentred(cr, letter, size, cx, cy);
        cairo_clip(cr);
        cairo_rectangle(cr, -60, -60, 120, 48);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
        cairo_fill(cr);
        cairo_restore(cr);
      }
      cairo_restore(cr);
      x += extents.x_advance - 2;
    }
  }
  // The "2" sits on a happy tile at the right.
  cairo_save(cr);
  cairo_translate(cr, 356, 22);
  if (!keyed) {
    cairo_save(cr);
    cairo_translate(cr, 5, 7);
    TileShapePath(cr, styles[6], 70);
    cairo_set_source_rgba(cr, 0, 0, 0.1, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  TileShapePath(cr, styles[6], 70);
  cairo_set_source_rgb(cr, 0.08, 0.06, 0.16);
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  TilePaint(cr, styles[6], 70);
  cairo_restore(cr);
  FancyText(cr, "2", 46, 422, 96, Colour{1, 1, 1}, Colour{0.75, 0.85, 1}, Colour{0.08, 0.06, 0.16},
            4, !keyed);
  // Subtitle ribbon.
  FancyText(cr, subtitle, FittedSize(cr, subtitle, 17, kLogoWidth - 24), 224, 134,
            Colour{1, 1, 1}, Colour{0.85, 0.9, 1},
            Colour{0.08, 0.06, 0.16}, 3, !keyed);
}
