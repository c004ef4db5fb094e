// The tile painter. Depends on: cairo. Every tile is designed on a 48-unit square and scaled.
// NOTE: the seven emotions differ by silhouette and face as well as by colour, and their
// colours also differ in lightness, so no two kinds are told apart by hue alone.
#include "tile_paint.h"

#include <cmath>
#include <cstdio>

namespace {

// The default ink of a face. FaceInk uses it whenever g_symbolicInk is null.
const Colour kInk{0.16, 0.09, 0.07};

// Appends a closed outline sampled at `steps` equal angles. The last sample stops one step short
// of a full turn and cairo_close_path draws the remaining side. It doesn't clear the path first;
// Shape has done that.
void PolarPath(cairo_t* cr, double cx, double cy, int steps, double (*radius)(double)) {
  for (int i = 0; i < steps; ++i) {
    double angle = 2 * kPi * i / steps;
    double r = radius(angle);
    double x = cx + r * std::cos(angle), y = cy + r * std::sin(angle);
    if (i == 0) cairo_move_to(cr, x, y);
    else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

// A superellipse with exponent 4.5. At angle 0 the radius is 21.5; at 45 degrees it grows to about
// 26.06, which puts the diagonal point 18.4 units from the centre on each axis, so the corners
// bulge outwards compared with a circle.
double SquircleRadius(double a) {
  double c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
  return 21.5 / std::pow(std::pow(c, 4.5) + std::pow(s, 4.5), 1 / 4.5);
}
// Eight petals, with the radius swinging between 17.4 and 22.6. The 160 steps Shape asks for give
// each petal 20 samples.
double FlowerRadius(double a) { return 20.0 + 2.6 * std::cos(8 * a); }
// The radius runs from 18 in a valley to 23.2 at a tip. Angle 0 gives t = 0.5 and so a valley; the
// first tip is at 15 degrees, where t wraps to 0. With 240 steps of 1.5 degrees that tip falls
// exactly on sample 10, so changing the step count can blunt the spikes.
double StarRadius(double a) {
  // A burst of twelve soft spikes.
  double t = std::fmod(a * 12 / (2 * kPi) + 0.5, 1.0);
  double spike = std::fabs(t - 0.5) * 2;  // 1 at a spike tip, 0 between
  return 18.0 + 5.2 * std::pow(spike, 1.6);
}

// Replaces the current path with the named outline in 48-unit coordinates and draws nothing,
// leaving the caller to fill, stroke or clip it. A name that matches no branch gets the rounded
// square at the end.
void Shape(cairo_t* cr, const std::string& shape) {
  cairo_new_path(cr);
  if (shape == "circle") {
    cairo_arc(cr, 24, 24, 21.5, 0, 2 * kPi);
  } else if (shape == "squircle") {
    PolarPath(cr, 24, 24, 120, SquircleRadius);
  } else if (shape == "flower") {
    PolarPath(cr, 24, 24, 160, FlowerRadius);
  } else if (shape == "star") {
    PolarPath(cr, 24, 24, 240, StarRadius);
  } else if (shape == "hexagon") {
    // Flat top and bottom, corners softened.
    double r = 23, ys = r * std::sqrt(3.0) / 2;
    // Corners in order round the outline, starting at the left. The loop relies on that order to
    // find the neighbours of corner i at (i + 5) % 6 and (i + 1) % 6.
    double pts[6][2] = {{24 - r, 24}, {24 - r / 2, 24 - ys}, {24 + r / 2, 24 - ys},
                        {24 + r, 24}, {24 + r / 2, 24 + ys}, {24 - r / 2, 24 + ys}};
    for (int i = 0; i < 6; ++i) {
      double* a = pts[(i + 5) % 6];
      double* b = pts[i];
      double* c = pts[(i + 1) % 6];
      double t = 0.16;
      // Each side is 23 units long, so the rounding starts and ends 0.16 * 23 = 3.68 units from
      // the corner. Both control points sit on the corner itself, which keeps the curve tight
      // against it.
      double x0 = b[0] + (a[0] - b[0]) * t, y0 = b[1] + (a[1] - b[1]) * t;
      double x1 = b[0] + (c[0] - b[0]) * t, y1 = b[1] + (c[1] - b[1]) * t;
      if (i == 0) cairo_move_to(cr, x0, y0);
      else cairo_line_to(cr, x0, y0);
      cairo_curve_to(cr, b[0], b[1], b[0], b[1], x1, y1);
    }
    cairo_close_path(cr);
  } else if (shape == "diamond") {
    cairo_move_to(cr, 24, 1.5);
    cairo_curve_to(cr, 26, 1.5, 46.5, 22, 46.5, 24);
    cairo_curve_to(cr, 46.5, 26, 26, 46.5, 24, 46.5);
    cairo_curve_to(cr, 22, 46.5, 1.5, 26, 1.5, 24);
    cairo_curve_to(cr, 1.5, 22, 22, 1.5, 24, 1.5);
    cairo_close_path(cr);
  } else if (shape == "drop") {
    // A tear standing on its round end.
    cairo_move_to(cr, 24, 1.5);
    cairo_curve_to(cr, 30, 10, 43.5, 17, 43.5, 28);
    // With y pointing down, the arc from 0 to pi passes through the bottom. It starts at (43.5,
    // 28), where the curve before it ended, and stops at (4.5, 28), where the next one begins, so
    // no joining lines appear.
    cairo_arc(cr, 24, 28, 19.5, 0, kPi);
    cairo_curve_to(cr, 4.5, 17, 18, 10, 24, 1.5);
    cairo_close_path(cr);
  } else if (shape == "block" || shape == "empty") {
    cairo_rectangle(cr, 0, 0, 48, 48);
  } else {  // arrow, gem: rounded squares
    RoundedRect(cr, 2, 2, 44, 44, 10);
  }
}

// The symbolic icon's one colour while it is painted: the face's ink becomes it, and every other
// colour of the face is left out.
const Colour* g_symbolicInk = nullptr;

void FaceInk(cairo_t* cr) { SetColour(cr, g_symbolicInk ? *g_symbolicInk : kInk); }

// For colours other than ink. In symbolic mode the source becomes fully transparent, so the face
// code can run its fills and strokes unchanged, using up their paths as usual while leaving no
// mark.
void FacePaint(cairo_t* cr, double r, double g, double b, double alpha = 1.0) {
  if (g_symbolicInk) {
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
  } else {
    cairo_set_source_rgba(cr, r, g, b, alpha);
  }
}

// Strokes in whatever source colour is set, so callers choose the ink first. The width and round
// cap stay set afterwards, and the caps lengthen the line by half its width at both ends.
void Line(cairo_t* cr, double x0, double y0, double x1, double y1, double width) {
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
}

void Dot(cairo_t* cr, double x, double y, double r) {
  // Without a new sub-path, cairo would join any current point to the start of the arc with a
  // straight line.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
  cairo_fill(cr);
}

// White eye with a pupil looking by (dx, dy).
void Eye(cairo_t* cr, double x, double y, double rx, double ry, double dx, double dy) {
  // The unit circle is scaled into an ellipse, and the transform is restored before stroking. The
  // path survives the restore, while the pen goes back to an even width instead of being stretched
  // with the ellipse.
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
  FacePaint(cr, 1, 1, 1);
  cairo_fill_preserve(cr);
  FaceInk(cr);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  // The pupil reuses the ink set for the outline. Its radius follows the smaller eye radius: a 4.4
  // by 2.8 eye gets 1.54, so a sideways look of 2.1 reaches 3.64 and stays inside the white.
  Dot(cr, x + dx, y + dy, std::fmin(rx, ry) * 0.55);
}

// A smile or frown: one ink curve from (x0, y0) to (x3, y3) bent by the two control points.
void Mouth(cairo_t* cr, double x0, double y0, double x1, double y1, double x2, double y2, double x3,
           double y3) {
  FaceInk(cr);
  cairo_set_line_width(cr, 2.6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, x0, y0);
  cairo_curve_to(cr, x1, y1, x2, y2, x3, y3);
  cairo_stroke(cr);
}

// Draws over a tile body in 48-unit coordinates. The branches expect an empty path on entry, and a
// name that matches none of them, such as "none", draws nothing. `base` matters only to the
// arrows, whose outline is derived from it.
void Face(cairo_t* cr, const std::string& face, Colour base) {
  FaceInk(cr);
  double cy = 24;
  if (face == "happy") {
    cairo_set_line_width(cr, 2.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Angles from 1.1 pi to 1.9 pi cover the upper part of the circle, giving closed eyes arched
    // upwards.
    cairo_arc(cr, 17, cy - 1, 3.6, kPi * 1.1, kPi * 1.9);
    cairo_stroke(cr);
    cairo_arc(cr, 31, cy - 1, 3.6, kPi * 1.1, kPi * 1.9);
    cairo_stroke(cr);
    // Open smile with a tongue.
    cairo_move_to(cr, 13.5, cy + 4);
    cairo_curve_to(cr, 16, cy + 16, 32, cy + 16, 34.5, cy + 4);
    cairo_close_path(cr);
    cairo_fill_preserve(cr);
    // The mouth outline becomes the clip for the tongue. The lip is lowest at cy + 13 but the
    // tongue circle reaches cy + 20, so it would spill onto the chin without the clip. The restore
    // then lifts it for the cheeks.
    cairo_save(cr);
    cairo_clip(cr);
    FacePaint(cr, 0.93, 0.38, 0.45);
    Dot(cr, 24, cy + 14.5, 5.5);
    cairo_restore(cr);
    FacePaint(cr, 1, 0.45, 0.4, 0.45);
    Dot(cr, 11.5, cy + 3, 3);
    Dot(cr, 36.5, cy + 3, 3);
  } else if (face == "annoyed") {
    // Half-closed eyes under flat lids, a flat sideways mouth.
    for (double x : {17.0, 31.0}) {
      FacePaint(cr, 1, 1, 1);
      cairo_arc(cr, x, cy - 1, 4.2, 0, kPi);
      cairo_close_path(cr);
      cairo_fill(cr);
      // The white fill changed the source, so ink has to be set again for the pupil and lid. It
      // also carries over to the brow and mouth after the loop.
      FaceInk(cr);
      Dot(cr, x + 0.8, cy + 0.6, 2.0);
      Line(cr, x - 5.2, cy - 1.2, x + 5.2, cy - 1.2, 2.4);
    }
    Line(cr, 29, cy - 8.5, 35, cy - 7.5, 2.2);
    Line(cr, 17, cy + 9, 31, cy + 7.5, 2.6);
  } else if (face == "angerbuild") {
    Line(cr, 11.5, cy - 8, 20.5, cy - 4.5, 2.6);
    Line(cr, 36.5, cy - 8, 27.5, cy - 4.5, 2.6);
    Eye(cr, 17, cy, 3.4, 3.4, 0.6, 0.6);
    Eye(cr, 31, cy, 3.4, 3.4, -0.6, 0.6);
    // Gritted teeth.
    RoundedRect(cr, 14.5, cy + 6.5, 19, 7.5, 2.5);
    FacePaint(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    FaceInk(cr);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    Line(cr, 14.5, cy + 10.2, 33.5, cy + 10.2, 1.2);
    for (double x : {19.3, 24.0, 28.7}) Line(cr, x, cy + 6.8, x, cy + 13.7, 1.2);
  } else if (face == "veryangry") {
    // Heavy brows in a V, furious eyes, a shouting mouth.
    PolygonPath(cr, {{10, cy - 10}, {22.5, cy - 4.5}, {21.5, cy - 2}, {10, cy - 6.5}});
    PolygonPath(cr, {{38, cy - 10}, {25.5, cy - 4.5}, {26.5, cy - 2}, {38, cy - 6.5}});
    cairo_fill(cr);
    Eye(cr, 17, cy + 0.5, 3.0, 2.6, 0.5, 0.3);
    Eye(cr, 31, cy + 0.5, 3.0, 2.6, -0.5, 0.3);
    FaceInk(cr);
    cairo_move_to(cr, 16, cy + 15);
    cairo_curve_to(cr, 16, cy + 6, 32, cy + 6, 32, cy + 15);
    cairo_close_path(cr);
    cairo_fill(cr);
    FacePaint(cr, 1, 1, 1);
    cairo_rectangle(cr, 19, cy + 8.6, 10, 1.8);
    cairo_fill(cr);
  } else if (face == "sad") {
    // Moves the whole face down 4 units, to the height where the drop outline is widest.
    cy = 28;
    Line(cr, 12.5, cy - 6.5, 20, cy - 9, 2.2);
    Line(cr, 35.5, cy - 6.5, 28, cy - 9, 2.2);
    Eye(cr, 17, cy - 2, 3.2, 3.6, 0, 1.0);
    Eye(cr, 31, cy - 2, 3.2, 3.6, 0, 1.0);
    // The control points have a smaller y than the ends, which bends the curve upwards in the
    // middle and makes a frown.
    Mouth(cr, 17, cy + 10, 20, cy + 5.5, 28, cy + 5.5, 31, cy + 10);
    // A tear.
    cairo_move_to(cr, 33, cy + 1.5);
    cairo_curve_to(cr, 34.5, cy + 4, 35.8, cy + 5.5, 35.8, cy + 7);
    cairo_arc(cr, 33, cy + 7, 2.8, 0, kPi);
    cairo_curve_to(cr, 30.2, cy + 5.5, 31.5, cy + 4, 33, cy + 1.5);
    cairo_close_path(cr);
    FacePaint(cr, 0.75, 0.93, 1.0);
    cairo_fill_preserve(cr);
    FaceInk(cr);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  } else if (face == "envy") {
    // Narrow eyes glancing sideways, one brow up, a sly smirk.
    Line(cr, 11.5, cy - 6, 20.5, cy - 6.5, 2.2);
    Line(cr, 27.5, cy - 8.5, 36, cy - 6.5, 2.2);
    Eye(cr, 17, cy - 0.5, 4.4, 2.8, 2.1, 0);
    Eye(cr, 31, cy - 0.5, 4.4, 2.8, 2.1, 0);
    Mouth(cr, 17, cy + 9, 23, cy + 11.5, 29, cy + 10, 32.5, cy + 6);
  } else if (face == "confused") {
    // Mismatched eyes and brows, a wavy mouth.
    Line(cr, 11.5, cy - 9.5, 20, cy - 7, 2.2);
    Line(cr, 28, cy - 6, 35.5, cy - 6.5, 2.2);
    Eye(cr, 16.5, cy - 0.5, 4.6, 4.6, 1.2, -0.8);
    Eye(cr, 31, cy, 2.8, 2.8, -0.5, 0.4);
    FaceInk(cr);
    cairo_set_line_width(cr, 2.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 15, cy + 10);
    cairo_curve_to(cr, 18, cy + 6.5, 21, cy + 6.5, 24, cy + 9.5);
    // The first control point continues the direction in which the previous curve arrived, (3, 3),
    // so the wave has no kink at its middle.
    cairo_curve_to(cr, 27, cy + 12.5, 30, cy + 12.5, 33, cy + 8.5);
    cairo_stroke(cr);
  } else if (face == "down" || face == "left" || face == "up" || face == "right") {
    // The arrow below is defined pointing down, and a positive angle turns it clockwise on screen.
    // A half turn of pi, for example 0.5 * pi for left, carries its tip from (0, 16) to (-16, 0).
    double turn = face == "down" ? 0 : face == "left" ? 0.5 : face == "up" ? 1 : 1.5;
    cairo_save(cr);
    cairo_translate(cr, 24, 24);
    cairo_rotate(cr, turn * kPi);
    PolygonPath(cr, {{-5.5, -15}, {5.5, -15}, {5.5, 1}, {13, 1}, {0, 16}, {-13, 1}, {-5.5, 1}});
    cairo_restore(cr);
    // The rotation has already been undone, so the gradient runs from top to bottom whichever way
    // the arrow points. Its range of 8 to 40 is the centre, 24, plus and minus the arrow's length
    // of 16.
    GradientDraw(cr, cairo_pattern_create_linear(0, 8, 0, 40),
                 {{0, {1, 1, 1}}, {1, {0.62, 0.93, 1.0}}}, cairo_fill_preserve);
    SetColour(cr, ColourDarken(base, 0.55));
    cairo_set_line_width(cr, 1.8);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  } else if (face == "sparkle") {
    // A four-pointed white star.
    cairo_move_to(cr, 24, 7);
    cairo_curve_to(cr, 25.5, 20, 28, 22.5, 41, 24);
    cairo_curve_to(cr, 28, 25.5, 25.5, 28, 24, 41);
    cairo_curve_to(cr, 22.5, 28, 20, 25.5, 7, 24);
    cairo_curve_to(cr, 20, 22.5, 22.5, 20, 24, 7);
    cairo_close_path(cr);
    FacePaint(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    FacePaint(cr, 0.25, 0.2, 0.45);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
  }
}

void PaintEmpty(cairo_t* cr, Colour base) {
  SetColour(cr, ColourDarken(base, 0.35));
  cairo_rectangle(cr, 0, 0, 48, 48);
  cairo_fill(cr);
  RoundedRect(cr, 2, 2, 44, 44, 6);
  // Darker at the top than at the bottom, the reverse of a raised surface, so the cell looks
  // sunken.
  Colour top = ColourDarken(base, 0.15), bottom = ColourLighten(base, 0.06);
  GradientDraw(cr, cairo_pattern_create_linear(0, 2, 0, 46), {{0, top}, {1, bottom}},
               cairo_fill_preserve);
  SetColour(cr, ColourLighten(base, 0.12), 0.8);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void PaintBlock(cairo_t* cr, Colour base) {
  // A bevelled stone block with rivets: the one tile that never moves.
  SetColour(cr, ColourDarken(base, 0.5));
  cairo_rectangle(cr, 0, 0, 48, 48);
  cairo_fill(cr);
  Colour light = ColourLighten(base, 0.25), dark = ColourDarken(base, 0.25);
  cairo_rectangle(cr, 1, 1, 46, 46);
  GradientDraw(cr, cairo_pattern_create_linear(0, 0, 48, 48), {{0, light}, {1, dark}}, cairo_fill);
  // Bevel: light top-left, dark bottom-right.
  cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
  // The two bevel polygons are 5-unit bands that meet along the diagonals at the top-right and
  // bottom-left corners. Their shared points must move together, or the bands will gap or overlap.
  PolygonPath(cr, {{1, 47}, {1, 1}, {47, 1}, {42, 6}, {6, 6}, {6, 42}});
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
  PolygonPath(cr, {{47, 1}, {47, 47}, {1, 47}, {6, 42}, {42, 42}, {42, 6}});
  cairo_fill(cr);
  // Cross brace and rivets.
  cairo_set_source_rgba(cr, 0, 0, 0, 0.22);
  Line(cr, 10, 10, 38, 38, 3.2);
  Line(cr, 38, 10, 10, 38, 3.2);
  for (double x : {10.0, 38.0}) {
    for (double y : {10.0, 38.0}) {
      SetColour(cr, ColourDarken(base, 0.45));
      // Drawn after the brace so that each rivet, with radius 2.6, covers a line end whose round
      // cap has radius 1.6. The small highlight is shifted up and left to agree with the bevel's
      // light.
      Dot(cr, x, y, 2.6);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
      Dot(cr, x - 0.7, y - 0.7, 1.0);
    }
  }
}

}  // namespace

// Appends to `styles` without clearing it, so rows read before a bad line remain there when this
// returns false. Only the field count and the colour's length are checked here; shape and face
// names are left to Shape and Face.
bool TileStylesRead(const std::string& path, std::vector<TileStyle>& styles) {
  std::vector<std::vector<std::string>> rows;
  if (!ReadTable(path, rows)) return false;
  for (const std::vector<std::string>& row : rows) {
    if (row.size() != 4 || row[2].size() != 6) {
      std::fprintf(stderr, "art: %s: bad tile line starting '%s'\n", path.c_str(), row[0].c_str());
      return false;
    }
    styles.push_back(TileStyle{row[0], row[1], ColourHex(row[2]), row[3]});
  }
  return !styles.empty();
}

// Replaces the caller's current path. Cairo keeps the path outside the saved state, so it is still
// there after the restore, already scaled, and the caller can fill or stroke it under its own
// transform. At size 96 the circle's radius becomes 43.
void TileShapePath(cairo_t* cr, const TileStyle& style, double size) {
  cairo_save(cr);
  cairo_scale(cr, size / 48.0, size / 48.0);
  Shape(cr, style.shape);
  cairo_restore(cr);
}

// Layers go from back to front: body, outline, gloss, face. Empty and block tiles have painters of
// their own and ignore style.face.
void TilePaint(cairo_t* cr, const TileStyle& style, double size) {
  cairo_save(cr);
  cairo_scale(cr, size / 48.0, size / 48.0);
  Colour base = style.colour;
  if (style.shape == "empty") {
    PaintEmpty(cr, base);
  } else if (style.shape == "block") {
    PaintBlock(cr, base);
  } else {
    Shape(cr, style.shape);
    if (style.shape == "gem") {
      // Prism colours in six wedges behind a soft white glow: joins any kind.
      cairo_save(cr);
      cairo_clip_preserve(cr);
      const char* wedges[6] = {"FF5E5B", "FFB238", "FFE45E", "5BD97A", "4EA8FF", "B478FF"};
      for (int i = 0; i < 6; ++i) {
        SetColour(cr, ColourHex(wedges[i]));
        cairo_move_to(cr, 24, 24);
        // Wedges of 60 degrees, the first starting at the top. The radius of 40 reaches past the
        // tile's corners, which are at most 34 units from the centre, and the clip trims the
        // excess.
        cairo_arc(cr, 24, 24, 40, i * kPi / 3 - kPi / 2, (i + 1) * kPi / 3 - kPi / 2);
        cairo_close_path(cr);
        cairo_fill(cr);
      }
      GradientDraw(cr, cairo_pattern_create_radial(24, 24, 2, 24, 24, 24),
                   {{0, {1, 1, 1}, 0.95}, {0.55, {1, 1, 1}, 0.35}, {1, {1, 1, 1}, 0.0}},
                   cairo_paint);
      cairo_restore(cr);
      SetColour(cr, Colour{0.3, 0.22, 0.5});
    } else {
      Colour light = ColourLighten(base, 0.45), dark = ColourDarken(base, 0.3);
      // The inner circle lies up and left of centre, which places the highlight there. The outer
      // radius of 30 takes in even the squircle's diagonal at 26.06, and the preserving fill keeps
      // the outline for the stroke.
      GradientDraw(cr, cairo_pattern_create_radial(17, 14, 2, 24, 24, 30),
                   {{0, light}, {0.45, base}, {1, dark}}, cairo_fill_preserve);
      SetColour(cr, ColourDarken(base, 0.55));
    }
    cairo_set_line_width(cr, 2.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // Gloss on the upper part.
    cairo_save(cr);
    // The path has been used up by now, so the outline is built again as a clip. It matters for
    // narrow tops: the gloss ellipse is 30 units wide, far wider than the drop at that height.
    Shape(cr, style.shape);
    cairo_clip(cr);
    cairo_save(cr);
    cairo_translate(cr, 24, 11);
    cairo_scale(cr, 15, 7);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    // The ellipse spans y 4 to 18 (11 plus and minus 7), so the white fades out exactly at its
    // lower edge.
    GradientDraw(cr, cairo_pattern_create_linear(0, 4, 0, 18),
                 {{0, {1, 1, 1}, 0.55}, {1, {1, 1, 1}, 0.0}}, cairo_fill);
    cairo_restore(cr);
    // Comes after the restore that removes the gloss clip, and on top of the gloss so that the
    // highlight doesn't wash out the features.
    Face(cr, style.face, base);
  }
  cairo_restore(cr);
}

void TilePaintSymbolic(cairo_t* cr, const TileStyle& style, double size, Colour ink) {
  cairo_save(cr);
  cairo_scale(cr, size / 48.0, size / 48.0);
  Shape(cr, style.shape);
  SetColour(cr, ink);
  cairo_set_line_width(cr, 4.5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  // Points at this function's own parameter, so it must be reset to null before returning. Left
  // set, it would dangle and also turn later TilePaint faces symbolic.
  g_symbolicInk = &ink;
  Face(cr, style.face, style.colour);
  g_symbolicInk = nullptr;
  cairo_restore(cr);
}
