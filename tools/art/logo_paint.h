// The game's logo and the lettering style of the pop-ups.
//   FancyText   bold text with a vertical gradient, a dark outline and an optional soft shadow
//   FittedSize  the largest size up to `size` at which bold text is at most `width` wide
//   LogoPaint   the whole logo in (0, 0)-(kLogoWidth, kLogoHeight) with its subtitle (in the
//               player's language); `keyed` leaves out the soft shadows, for the renderer that
//               keeps only pixels above 127
#pragma once

#include <cairo.h>

#include <vector>

#include "art_common.h"
#include "tile_paint.h"

const int kLogoWidth = 448;
const int kLogoHeight = 150;

void FancyText(cairo_t* cr, const char* text, double size, double cx, double cy, Colour top,
               Colour bottom, Colour outline, double outlineWidth, bool shadow);
double FittedSize(cairo_t* cr, const char* text, double size, double width);
void LogoPaint(cairo_t* cr, const std::vector<TileStyle>& styles, bool keyed, const char* subtitle);
