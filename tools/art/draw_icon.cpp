// Icon generator: icon.ico (the window icon) with the happy tile at 16, 32 and 48 pixels, and,
// when a folder and an application id are given, the same tile as the desktop's icon theme files
// FOLDER/<N>x<N>/apps/ID.png for N = 16, 22, 24, 32, 48, 64, 128, 256 and 512, the scalable
// FOLDER/scalable/apps/ID.svg and the one-colour FOLDER/symbolic/apps/ID-symbolic.svg.
// Usage: art_icon TILES.txt ICON.ico [HICOLOR_FOLDER ID]
#include <cairo-svg.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "art_common.h"
#include "tile_paint.h"

namespace {
// Each size is painted at its own size (not scaled down from a big one), so the small ones stay
// sharp.
bool WriteThemeIcons(const TileStyle& style, const std::string& folder, const std::string& id) {
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
    std::string apps = folder + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
    if (!ArtMakeFolders(apps)) return false;
    Canvas canvas = CanvasCreate(size, size);
    TilePaint(canvas.cr, style, size);
    std::string path = apps + "/" + id + ".png";
    bool ok = PngWrite(canvas.surface, path);
    CanvasFree(canvas);
    if (!ok) {
      std::fprintf(stderr, "art: cannot write %s\n", path.c_str());
      return false;
    }
  }
  return true;
}

// The vector icons: the tile's own paths, drawn into an SVG document of SIZE x SIZE units.
bool WriteSvgIcon(const std::string& folder, const std::string& path, int size,
                  const std::function<void(cairo_t*)>& paint) {
  if (!ArtMakeFolders(folder)) return false;
  cairo_surface_t* surface = cairo_svg_surface_create(path.c_str(), size, size);
  cairo_svg_surface_restrict_to_version(surface, CAIRO_SVG_VERSION_1_1);
  cairo_t* cr = cairo_create(surface);
  paint(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (!ok) std::fprintf(stderr, "art: cannot write %s\n", path.c_str());
  return ok;
}

bool WriteVectorIcons(const TileStyle& style, const std::string& folder, const std::string& id) {
  // The symbolic icon in the dark grey that desktops recolour to their theme's text.
  const Colour ink{0.18, 0.2, 0.21};
  return WriteSvgIcon(folder + "/scalable/apps", folder + "/scalable/apps/" + id + ".svg", 48,
                      [&](cairo_t* cr) { TilePaint(cr, style, 48); }) &&
         WriteSvgIcon(folder + "/symbolic/apps", folder + "/symbolic/apps/" + id + "-symbolic.svg",
                      16, [&](cairo_t* cr) { TilePaintSymbolic(cr, style, 16, ink); });
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) {
    std::fprintf(stderr, "usage: art_icon TILES.txt ICON.ico [HICOLOR_FOLDER ID]\n");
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
  if (argc == 5 && (!WriteThemeIcons(styles[6], argv[3], argv[4]) ||
                    !WriteVectorIcons(styles[6], argv[3], argv[4]))) {
    return 1;
  }
  return 0;
}
