// The tile painter: one tile kind of data/art/tiles.txt drawn at any size. Shared by the tile
// set, the title picture and the icon, so the three always show the same tiles.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "art_common.h"

struct TileStyle {
  std::string name;   // image name without extension, e.g. "happytile"
  std::string shape;  // squircle, hexagon, star, drop, diamond, flower, circle, arrow, gem,
                      // block, empty
  Colour colour;
  std::string face;   // annoyed, angerbuild, veryangry, sad, envy, confused, happy, down, left,
                      // up, right, sparkle, none
};

// Reads data/art/tiles.txt: "name shape RRGGBB face" per kind, in kind-code order.
bool TileStylesRead(const std::string& path, std::vector<TileStyle>& styles);
// Paints the tile into the square (0, 0)-(size, size) of `cr`.
void TilePaint(cairo_t* cr, const TileStyle& style, double size);
// The tile in one colour for the desktop's symbolic icons: its outline and its face, no shading.
void TilePaintSymbolic(cairo_t* cr, const TileStyle& style, double size, Colour ink);
// The tile's outline path only (unit square of `size`), for shadows and glows.
void TileShapePath(cairo_t* cr, const TileStyle& style, double size);
