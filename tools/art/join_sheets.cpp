// Review sheet joiner: stacks the generators' sheet fragments (PNG) into one contact sheet.
// Usage: art_join_sheets OUT.png FRAGMENT.png...
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "art_common.h"  // PngWrite

// Reads every fragment before drawing, since the sheet's size must be known when it is created:
// the widest fragment by the sum of the heights, so 100 x 40 and 80 x 60 give 100 x 100.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: art_join_sheets OUT.png FRAGMENT.png...\n");
    return 2;
  }
  std::vector<cairo_surface_t*> parts;
  int width = 0, height = 0;
  for (int i = 2; i < argc; ++i) {
    cairo_surface_t* part = cairo_image_surface_create_from_png(argv[i]);
    // Cairo reports a failed load through an error surface, not a null pointer.
    if (cairo_surface_status(part) != CAIRO_STATUS_SUCCESS) {
      std::fprintf(stderr, "art: cannot read %s\n", argv[i]);
      return 1;
    }
    width = std::max(width, cairo_image_surface_get_width(part));
    height += cairo_image_surface_get_height(part);
    parts.push_back(part);
  }
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(sheet);
  // This backdrop stays visible beside narrower fragments and through their transparent pixels.
  cairo_set_source_rgb(cr, 0.13, 0.14, 0.17);
  cairo_paint(cr);
  int y = 0;
  for (cairo_surface_t* part : parts) {
    cairo_set_source_surface(cr, part, 0, y);
    cairo_paint(cr);
    y += cairo_image_surface_get_height(part);
    // The context keeps its own reference to its current source, so ours can go here.
    cairo_surface_destroy(part);
  }
  cairo_destroy(cr);
  bool ok = PngWrite(sheet, argv[1]);
  cairo_surface_destroy(sheet);
  return ok ? 0 : 1;
}
