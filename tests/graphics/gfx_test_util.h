// Helpers of the graphics tests: a temporary working folder, files written into it, and a
// picture built from a function.
#pragma once

#include <unistd.h>   // chdir, getcwd

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/image_write.h"
#include "tests/support/temp_folder.h"

// Makes a fresh folder the working directory for the life of the object.
class TempFolder {
 public:
  TempFolder() {
    path_ = TempFolderUnique("vexel_gfx");
    char here[4096];
    previous_ = getcwd(here, sizeof here) ? here : "/";
    if (chdir(path_.c_str()) != 0) path_.clear();
  }
  ~TempFolder() {
    if (chdir(previous_.c_str()) != 0) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string previous_;
};

// Writes bytes to a path relative to the working directory, making its folders.
inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::path file(path);
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return;
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);
}

template <typename F>
ImagePixels MakePicture(int width, int height, F colourAt) {
  ImagePixels image;
  image.width = width;
  image.height = height;
  image.pixels.resize(size_t(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.pixels[size_t(y) * width + x] = colourAt(x, y);
  return image;
}

// A colour unique to each position (opaque).
inline uint32_t PatternColour(int x, int y) {
  return 0xFF000000u | (uint32_t(x * 37 + 11) & 255) << 16 | (uint32_t(y * 53 + 7) & 255) << 8 |
         (uint32_t(x * 5 + y * 3) & 255);
}
