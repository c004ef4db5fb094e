// Shared pieces of the art generators: cairo canvases, colours, text, the output folder with its
// review sheet, and the small text-table reader for the sources in data/art/.
//   CanvasCreate / CanvasPixels   draw with cairo, take the pixels as straight (unpremultiplied)
//   ArtOutput                     writes images (with an "_a" companion only when needed) and
//                                 collects them for the review sheet fragment of the job
//   GradientDraw                  a gradient's stops, the fill or paint with it, its release
//   PolygonPath / RoundedRect     closed paths
//   ReadTable                     whitespace-separated rows of a text source, '#' comments
#pragma once

#include <cairo.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "graphics/image_write.h"

struct Canvas {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  int width = 0;
  int height = 0;
};

Canvas CanvasCreate(int width, int height);
void CanvasFree(Canvas& canvas);
// The canvas as 0xAARRGGBB with straight alpha. Fully transparent pixels take the colour of a
// nearby visible pixel, so no dark fringe appears where a renderer filters or cuts the edge.
ImagePixels CanvasPixels(const Canvas& canvas);
// A cairo surface as a PNG file, written the way every file is (FileWriteAtomic).
bool PngWrite(cairo_surface_t* surface, const std::string& path);
// CanvasPixels, then the canvas freed: the last step of every picture.
ImagePixels CanvasTake(Canvas& canvas);
// Premultiplied surface pixels to straight ones (same bleeding of colour into clear pixels).
ImagePixels SurfacePixels(cairo_surface_t* surface);
// Straight pixels back into a new cairo image surface (premultiplied).
cairo_surface_t* SurfaceFromPixels(const ImagePixels& image);

const double kPi = 3.14159265358979323846;

struct Colour {
  double r, g, b;
};
Colour ColourHex(const std::string& hex);  // "RRGGBB"
Colour ColourMix(Colour a, Colour b, double t);
Colour ColourLighten(Colour c, double t);  // towards white
Colour ColourDarken(Colour c, double t);   // towards black
void SetColour(cairo_t* cr, Colour c, double alpha = 1.0);

// One colour stop of a gradient.
struct GradientStop {
  double offset;
  Colour colour;
  double alpha = 1.0;
};
// Gives the gradient its stops, draws with it (step: cairo_fill, cairo_fill_preserve or
// cairo_paint) and destroys it.
void GradientDraw(cairo_t* cr, cairo_pattern_t* gradient, std::initializer_list<GradientStop> stops,
                  void (*step)(cairo_t*));

// Text in the bundled sans face: centred on (cx, cy) (its ink box), as a path ready to fill or
// stroke. Returns the ink width.
double TextPathCentred(cairo_t* cr, const char* text, double size, double cx, double cy,
                       bool bold = true);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A closed polygon through the points, as a path ready to fill or stroke.
struct PathPoint {
  double x, y;
};
void PolygonPath(cairo_t* cr, std::initializer_list<PathPoint> points);

struct SheetItem {
  std::string name;
  ImagePixels image;
};

struct ArtOutput {
  std::string folder;  // ends without '/'
  std::vector<SheetItem> items;
  bool failed = false;
};

// Writes folder/name (.bmp): the 24-bit image and, when any pixel is not opaque, name_a.bmp.
void ArtSaveBmp(ArtOutput& out, const std::string& name, const ImagePixels& image);
// Writes folder/name (.jpg) and folder/<stem>_a.jpg with the alpha as grey.
void ArtSaveJpeg(ArtOutput& out, const std::string& name, const ImagePixels& image, int quality);
// Adds an image to the review sheet only (a preview of how pictures combine in the game).
void ArtPreview(ArtOutput& out, const std::string& name, const ImagePixels& image);
// Writes the job's review fragment: every image over a checkerboard, blended and cut at 127 the
// way the colour-keyed renderer shows it, with its name.
bool ArtWriteSheet(const ArtOutput& out, const std::string& title, const std::string& pngPath);

// Makes the folder and every missing folder above it; false when one cannot be made.
bool ArtMakeFolders(const std::string& folder);

// Rows of whitespace-separated words; blank lines and lines starting with '#' are skipped.
bool ReadTable(const std::string& path, std::vector<std::vector<std::string>>& rows);
// Parses "WxH"; false when malformed or outside 1 to 1024.
bool ParseSize(const std::string& text, int& width, int& height);
