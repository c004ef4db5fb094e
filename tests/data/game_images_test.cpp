// Every image the game looks up by name is in the game folder, read by the engine's own readers,
// with its size, its companion's size and format, and clean transparency.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/image.h"
#include "platform/files.h"
#include "platform/ico.h"

namespace {

// The engine's own readers, as the game reads these files.
struct Bmp {
  int width = 0, height = 0, bits = 0;
  std::vector<uint8_t> pixels;  // rows top-down, without padding; 8 bits: the stored values
};

bool ReadBmp(const std::string& path, Bmp* bmp) {
  int width = 0, height = 0, bits = 0;
  if (!BmpReadHeader(path.c_str(), &width, &height, &bits)) return false;
  uint8_t* pixels = BmpRead(path.c_str(), nullptr, 0, &bmp->width, &bmp->height, &bmp->bits);
  if (pixels == nullptr) return false;
  EXPECT_EQ(width, bmp->width);
  EXPECT_EQ(height, bmp->height) << "stored bottom-up, as the companion reader expects";
  bmp->pixels.assign(pixels, pixels + size_t(bmp->width) * size_t(bmp->height) * size_t(bmp->bits / 8));
  std::free(pixels);
  return true;
}

// JPEG as 32-bit pixels (B, G, R, A), the layout of the background reader.
bool ReadJpeg(const std::string& path, int* width, int* height, std::vector<uint8_t>* out) {
  std::vector<uint8_t> bytes;
  if (!FileReadAll(path.c_str(), bytes)) return false;
  uint8_t* pixels = JpegReadMemory(bytes.data(), bytes.size(), nullptr, 0, width, height, true);
  if (pixels == nullptr) return false;
  out->assign(pixels, pixels + size_t(*width) * size_t(*height) * 4);
  std::free(pixels);
  return true;
}

const std::string kBitmaps = std::string(VEXEL_GAME_DIR) + "/art/autobitmaps/";

struct Expected {
  std::string name;
  int width, height;
  bool transparent;  // must have an alpha companion
};

std::vector<Expected> GameImages() {
  std::vector<Expected> images;
  const char* kinds[14] = {"annoyedtile", "angerbuildtile", "veryangrytile", "sadtile",
                           "envytile",    "confusedtile",   "happytile",     "down",
                           "left",        "up",             "right",         "wildcard",
                           "staticblock", "emptytile"};
  for (int board = 0; board < 2; ++board) {
    int size = board == 0 ? 48 : 36;
    std::string s = board == 0 ? "" : "s";
    // Board images cover their whole cell: the board is drawn half-transparent over the last
    // frame without a clear, so a clear pixel would keep whatever passed over it.
    for (int kind = 0; kind < 14; ++kind) {
      images.push_back({s + kinds[kind] + ".bmp", size, size, false});
      for (int frame = 0; frame < 10; ++frame) {
        images.push_back({s + std::to_string(frame) + kinds[kind] + ".bmp", size, size, false});
      }
    }
    for (int step = 1; step <= 12; ++step) {
      images.push_back({s + "dying" + std::to_string(step) + ".bmp", size, size, false});
    }
    images.push_back({s + "tick.bmp", size, size, true});
    images.push_back({s + "cross.bmp", size, size, true});
  }
  for (int value = 100; value <= 900; value += 100) {
    images.push_back({std::to_string(value) + ".bmp", 52, 26, true});
  }
  // The all-clear pop-up starts at the board's centre minus 128, 32 above its bottom.
  images.push_back({"allclear.bmp", 256, 32, true});
  images.push_back({"combo.bmp", 112, 30, true});
  images.push_back({"cascade.bmp", 132, 30, true});
  for (const char* arrow : {"downarrow.bmp", "leftarrow.bmp", "uparrow.bmp", "rightarrow.bmp"}) {
    images.push_back({arrow, 48, 48, true});
  }
  for (const char* logo : {"logoa.bmp", "logob.bmp", "logosa.bmp", "logosb.bmp"}) {
    images.push_back({logo, 224, 150, true});
  }
  images.push_back({"mouse.bmp", 32, 32, true});
  for (const char* piece : {"lt_menu.bmp", "rt_menu.bmp", "lb_menu.bmp", "rb_menu.bmp"}) {
    images.push_back({piece, 16, 16, true});
  }
  for (const char* piece : {"t_menu.bmp", "b_menu.bmp", "l_menu.bmp", "r_menu.bmp", "m_menu.bmp"}) {
    images.push_back({piece, 16, 16, false});
  }
  for (int n = 1; n <= 9; ++n) images.push_back({"award" + std::to_string(n) + ".bmp", 40, 52, true});
  images.push_back({"timerframe.bmp", 200, 30, true});
  images.push_back({"timerbar.bmp", 83, 18, false});
  return images;
}

// The button list of the art sources: every line's images with the size it gives.
std::vector<Expected> ButtonImages() {
  std::vector<Expected> images;
  std::ifstream list(std::string(VEXEL_SOURCE_DIR) + "/data/art/buttons.txt");
  std::string line;
  while (std::getline(list, line)) {
    std::istringstream words(line);
    std::string name, size, style;
    if (!(words >> name >> size >> style) || name[0] == '#') continue;
    int width = std::atoi(size.c_str());
    int height = std::atoi(size.c_str() + size.find('x') + 1);
    images.push_back({name + ".bmp", width, height, true});
    if (style != "field") {
      images.push_back({name + "_over.bmp", width, height, true});
      images.push_back({name + "_down.bmp", width, height, true});
    }
  }
  return images;
}

std::string Companion(const std::string& path) { return path.substr(0, path.rfind('.')) + "_a.bmp"; }

void CheckImage(const Expected& image) {
  SCOPED_TRACE(image.name);
  std::string path = kBitmaps + image.name;
  Bmp colour, alpha;
  ASSERT_TRUE(ReadBmp(path, &colour)) << "missing or not an uncompressed BMP";
  EXPECT_EQ(colour.width, image.width);
  EXPECT_EQ(colour.height, image.height);
  EXPECT_EQ(colour.bits, 24);
  bool hasCompanion = ReadBmp(Companion(path), &alpha);
  EXPECT_EQ(hasCompanion, image.transparent) << "companion presence";
  if (!hasCompanion) return;
  ASSERT_EQ(alpha.width, image.width);
  ASSERT_EQ(alpha.height, image.height);
  ASSERT_EQ(alpha.bits, 8);
  // Clean edges: a pixel that either renderer shows clearly (alpha 64 to 254) carries
  // the shape's own colour, never the black a premultiplied write would leave (fainter
  // pixels may round to black and do not show).
  int blackEdges = 0, clear = 0;
  for (size_t i = 0; i < alpha.pixels.size(); ++i) {
    const uint8_t* p = &colour.pixels[i * 3];
    uint8_t a = alpha.pixels[i];
    if (a >= 64 && a < 255 && p[0] == 0 && p[1] == 0 && p[2] == 0) ++blackEdges;
    if (a == 0) ++clear;
  }
  EXPECT_EQ(blackEdges, 0);
  EXPECT_GT(clear, 0) << "companion without any transparent pixel";
  // The colour-keyed renderer's reader takes the companion (size and depth match) and keeps
  // exactly the pixels above 127.
  std::vector<uint32_t> surface(alpha.pixels.size(), 0xFF808080u);
  ASSERT_TRUE(BmpReadKeyMask(Companion(path).c_str(), image.width, image.height, image.width * 4,
                             true, reinterpret_cast<uint8_t*>(surface.data()), 127, PIXEL_32));
  int wrongCut = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // Bottom-up: the file's first row is the surface's last.
      uint8_t a = alpha.pixels[size_t(y) * size_t(image.width) + size_t(x)];
      bool kept = surface[size_t(y) * size_t(image.width) + size_t(x)] != 0;
      wrongCut += kept != (a > 127);
    }
  }
  EXPECT_EQ(wrongCut, 0);
}

TEST(GameImages, EveryNameTheGameLooksUpExistsWithItsSizeAndCompanion) {
  std::vector<Expected> images = GameImages();
  ASSERT_EQ(images.size(), 2u * (14 * 11 + 14) + 12 + 4 + 4 + 1 + 9 + 9 + 2);
  for (const Expected& image : images) CheckImage(image);
}

TEST(GameImages, EveryButtonOfTheListIsGenerated) {
  std::vector<Expected> images = ButtonImages();
  ASSERT_FALSE(images.empty());
  for (const Expected& image : images) CheckImage(image);
}

TEST(GameImages, ColourKeyedLogoHasAHardEdge) {
  for (const char* name : {"logosa_a.bmp", "logosb_a.bmp"}) {
    Bmp alpha;
    ASSERT_TRUE(ReadBmp(kBitmaps + name, &alpha)) << name;
    int soft = 0;
    for (uint8_t a : alpha.pixels) soft += a != 0 && a != 255;
    EXPECT_EQ(soft, 0) << name;
  }
}

TEST(GameImages, TileKindsDifferInSilhouette) {
  // Colour-blind safety: the seven emotions' silhouettes (where each tile differs from the
  // empty cell it sits in) all differ from one another, whatever their colours.
  const char* kinds[7] = {"annoyedtile", "angerbuildtile", "veryangrytile", "sadtile",
                          "envytile",    "confusedtile",   "happytile"};
  Bmp cell;
  ASSERT_TRUE(ReadBmp(kBitmaps + "emptytile.bmp", &cell));
  std::vector<std::vector<uint8_t>> shapes;
  for (const char* kind : kinds) {
    Bmp tile;
    ASSERT_TRUE(ReadBmp(kBitmaps + kind + ".bmp", &tile)) << kind;
    ASSERT_EQ(tile.pixels.size(), cell.pixels.size());
    std::vector<uint8_t> shape;
    for (size_t i = 0; i < tile.pixels.size(); i += 3) {
      int difference = 0;
      for (size_t c = 0; c < 3; ++c) difference += std::abs(tile.pixels[i + c] - cell.pixels[i + c]);
      shape.push_back(difference > 60);
    }
    shapes.push_back(shape);
  }
  for (size_t a = 0; a < shapes.size(); ++a) {
    for (size_t b = a + 1; b < shapes.size(); ++b) {
      size_t differing = 0;
      for (size_t i = 0; i < shapes[a].size(); ++i) differing += shapes[a][i] != shapes[b][i];
      EXPECT_GT(differing, 60u) << kinds[a] << " and " << kinds[b];
    }
  }
}

TEST(GameImages, BackgroundsAndCompanions) {
  const std::string ui = std::string(VEXEL_GAME_DIR) + "/art/ui/";
  for (const char* name : {"title", "main"}) {
    SCOPED_TRACE(name);
    int w = 0, h = 0, aw = 0, ah = 0;
    std::vector<uint8_t> picture, alpha;
    ASSERT_TRUE(ReadJpeg(ui + name + ".jpg", &w, &h, &picture));
    ASSERT_TRUE(ReadJpeg(ui + name + "_a.jpg", &aw, &ah, &alpha));
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    EXPECT_EQ(aw, 800);
    EXPECT_EQ(ah, 600);
    bool isMain = std::string(name) == "main";
    int wrong = 0;
    for (int y = 0; y < 600; ++y) {
      for (int x = 0; x < 800; ++x) {
        int a = alpha[(y * 800 + x) * 4 + 1];  // the green byte is the alpha
        bool board = x >= 112 && x < 688 && y >= 45 && y < 477;
        bool nearEdge = x >= 110 && x < 690 && y >= 43 && y < 479 &&
                        !(x >= 114 && x < 686 && y >= 47 && y < 475);
        if (isMain && nearEdge) {
          // The edge of the well: what coding leaves of the hard step must stay near 0 or 255.
          if (board ? a > 12 : a < 243) ++wrong;
        } else if (isMain && board) {
          if (a != 0) ++wrong;  // the board shows through untouched
        } else if (a < 250) {
          ++wrong;
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(GameImages, IconHoldsThreeSizes) {
  std::string path = std::string(VEXEL_GAME_DIR) + "/icon.ico";
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(FileReadAll(path.c_str(), bytes));
  ASSERT_GE(bytes.size(), 6u + 48);
  EXPECT_EQ(bytes[4], 3);
  EXPECT_EQ(bytes[6], 16);
  EXPECT_EQ(bytes[6 + 16], 32);
  EXPECT_EQ(bytes[6 + 32], 48);
  IcoImage icon;
  ASSERT_TRUE(IcoRead(bytes.data(), bytes.size(), &icon));
  EXPECT_EQ(icon.width, 48);
  EXPECT_EQ(icon.height, 48);
  EXPECT_EQ(icon.pixels[0] >> 24, 0u);                  // a clear corner
  EXPECT_EQ(icon.pixels[24 * 48 + 24] >> 24, 255u);     // an opaque middle
}

}  // namespace
