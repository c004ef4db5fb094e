// Caption measuring. Depends on: graphics/font_freetype.h (PlatformFontExtent).
#include "tools/i18n/caption_measure.h"

#include "graphics/font_freetype.h"

// Measures captions through PlatformFontExtent and wraps them greedily at spaces, with
// CaptionLines measuring the whole joined line again for each added word.
int CaptionWidth(PlatformFont* font, const std::string& text) {
  int width = 0, height = 0;
  PlatformFontExtent(font, text.data(), static_cast<int>(text.size()), &width, &height);
  return width;
}

std::vector<std::string> CaptionLines(PlatformFont* font, const std::string& text, int box) {
  std::vector<std::string> lines;
  std::string line;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    const std::string joined = line.empty() ? word : line + " " + word;
    // A word alone on its line is kept even when wider than the box, so callers must check widths
    // themselves.
    if (!line.empty() && CaptionWidth(font, joined) > box) {
      lines.push_back(line);
      line = word;
    } else {
      line = joined;
    }
    start = end + 1;
  }
  // Empty text still yields one empty line.
  lines.push_back(line);
  return lines;
}
