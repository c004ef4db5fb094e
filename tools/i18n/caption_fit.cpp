// caption_fit GAME_FOLDER: checks that every translated caption of every layout fits where the
// layout draws it, in every language with a catalog in GAME_FOLDER/locale/. Measured with the
// caption's own face and size, as the game draws it:
//   - a caption on a button picture, on one line: at most the picture's width less 8 pixels;
//   - a wrapped caption: no line wider than its box, and no more lines than the box holds (the
//     picture's height for a caption on a picture, else as many as the English text takes);
//   - a plain caption without a picture or box: no wider than the English one.
// Prints each offending text with its layout, button and language and exits 1; exits 0 when
// every translation fits. Depends on: gui/layout.h (the record reader), i18n/language.h,
// graphics/font_freetype.h (the faces), graphics/image.h (picture sizes), platform/files.h,
// program/tumbrix.h (the game's names: its catalogs' domain), tools/i18n/caption_measure.h.
#include <unistd.h>  // chdir

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "graphics/font_freetype.h"
#include "graphics/image.h"
#include "gui/layout.h"
#include "i18n/language.h"
#include "platform/files.h"
#include "program/tumbrix.h"
#include "tools/i18n/caption_measure.h"

namespace {

struct PictureSize {
  int width = 0, height = 0;
};

bool Picture(const std::string& name, PictureSize* size) {
  static std::map<std::string, PictureSize> cache;
  auto found = cache.find(name);
  if (found == cache.end()) {
    PictureSize read;
    int bits = 0;
    if (!BmpReadHeader(("art/autobitmaps/" + name).c_str(), &read.width, &read.height, &bits))
      read = PictureSize{};
    read.height = std::abs(read.height);
    found = cache.emplace(name, read).first;
  }
  *size = found->second;
  return size->width > 0 && size->height > 0;
}

std::map<std::pair<std::string, int>, PlatformFont*> g_faces;

PlatformFont* Face(const std::string& name, int size) {
  auto key = std::make_pair(name, size);
  auto found = g_faces.find(key);
  if (found != g_faces.end()) return found->second;
  PlatformFont* font = CreateGdiFont(name.c_str(), size, kFontForDirectDraw);
  g_faces[key] = font;
  return font;
}

void FreeFaces() {
  for (auto& entry : g_faces) PlatformFontDelete(entry.second);
  g_faces.clear();
}

// What is wrong with the translation of one caption, or nothing.
std::string Misfit(const ButtonRecord& record, const std::string& english,
                   const std::string& translated) {
  PlatformFont* font = Face(*record.fontName, record.fontSize);
  if (!font) return "";  // the layouts' own check reports a face that cannot be opened
  PictureSize picture;
  const bool hasPicture = record.images[0] && Picture(*record.images[0], &picture);
  char text[256];
  if (!record.wrap) {
    const int width = CaptionWidth(font, translated);
    const int room = hasPicture ? picture.width - 8 : std::max(CaptionWidth(font, english), record.boxWidth);
    if (width <= room) return "";
    std::snprintf(text, sizeof text, "%d pixels wide, room for %d", width, room);
    return text;
  }
  const int box = record.boxWidth ? record.boxWidth : (hasPicture ? picture.width : 100);
  const std::vector<std::string> lines = CaptionLines(font, translated, box);
  for (const std::string& line : lines) {
    if (CaptionWidth(font, line) > box) {
      std::snprintf(text, sizeof text, "the words \"%.80s\" are wider than the %d-pixel box",
                    line.c_str(), box);
      return text;
    }
  }
  const int size = std::max(1, record.fontSize);
  const int englishLines = static_cast<int>(CaptionLines(font, english, box).size());
  const int room = std::max(englishLines, hasPicture ? picture.height / size : 0);
  if (static_cast<int>(lines.size()) <= room) return "";
  std::snprintf(text, sizeof text, "%d lines, room for %d", static_cast<int>(lines.size()), room);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: caption_fit GAME_FOLDER\n");
    return 2;
  }
  TumbrixRegister();  // the catalogs are the game's
  if (chdir(argv[1]) != 0) {
    std::fprintf(stderr, "caption_fit: cannot enter %s\n", argv[1]);
    return 2;
  }
  std::vector<std::string> layouts;
  for (const FolderEntry& entry : FolderList("resources")) {
    const std::string& name = entry.name;
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".but") == 0) layouts.push_back(name);
  }
  std::sort(layouts.begin(), layouts.end());
  int misfits = 0, checked = 0;
  for (int language = I18N_ENGLISH + 1; language < I18N_LANGUAGE_COUNT; ++language) {
    const I18nLanguage which = static_cast<I18nLanguage>(language);
    if (!I18nSetLanguage(which)) {
      std::fprintf(stderr, "caption_fit: no usable %s catalog in locale/\n", I18nLanguageCode(which));
      FreeFaces();
      return 1;
    }
    for (const std::string& layout : layouts) {
      std::vector<uint8_t> bytes;
      if (!FileReadAll(("resources/" + layout).c_str(), bytes)) continue;
      size_t offset = 0;
      for (;;) {
        ButtonRecord record;
        bool accepted = false;
        if (LayoutReadRecord(bytes.data(), bytes.size(), &offset, &record, &accepted) != LAYOUT_READ_OK)
          break;
        if (!accepted || !record.text || !record.fontName) continue;
        const std::string english = *record.text;
        const std::string translated = I18nText(english.c_str());
        if (translated == english) continue;
        ++checked;
        const std::string problem = Misfit(record, english, translated);
        if (problem.empty()) continue;
        ++misfits;
        std::fprintf(stderr, "%s: %s, button %d: \"%s\" does not fit: %s\n",
                     I18nLanguageCode(which), layout.c_str(), record.id,
                     I18nTextUtf8(english.c_str()), problem.c_str());
      }
    }
  }
  I18nSetLanguage(I18N_ENGLISH);
  FreeFaces();
  if (misfits > 0) {
    std::fprintf(stderr, "caption_fit: %d translated captions do not fit; shorten them in data/i18n/\n",
                 misfits);
    return 1;
  }
  std::printf("caption_fit: %d translated captions fit\n", checked);
  return 0;
}
