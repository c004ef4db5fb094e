// Window icon generator: icon.ico with the happy tile at 16, 32 and 48 pixels.
// Usage: art_icon TILES.txt ICON.ico
#include <cstdio>
#include <vector>

#include "art_common.h"
#include "tile_paint.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: art_icon TILES.txt ICON.ico\n");
    return 2;
  }
  std::vector<TileStyle> styles;
  if (!TileStylesRead(argv[1], styles) || styles.size() < 7) return 1;
  std::vector<ImagePixels> sizes;
  for (int size : {16, 32, 48}) {
    Canvas canvas = CanvasCreate(size, size);
    TilePaint(canvas.cr, styles[6], size);
    sizes.push_back(CanvasTake(canvas));
  }
  if (!ImageWriteFile(argv[2], ImageEncodeIco(sizes))) {
    std::fprintf(stderr, "art: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
