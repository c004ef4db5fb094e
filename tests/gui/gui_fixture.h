// Test helpers for the GUI and the translation table: layout records built field by field, a
// temporary folder, and a fake service table that records every sound and drawing call and
// serves fake bitmaps of chosen sizes.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "gui/behaviour.h"
#include "gui/button.h"
#include "gui/button_services.h"
#include "gui/layout.h"
#include "i18n/translation.h"
#include "platform/files.h"
#include "tests/support/temp_folder.h"

// A stored string the way a producer writes it: the characters and a terminating NUL.
inline LayoutString Str(const std::string& text) {
  LayoutString value;
  value.present = true;
  value.bytes = text + std::string(1, '\0');
  return value;
}

// A stored string of exactly these bytes (lengths a producer would not write).
inline LayoutString Raw(const std::string& bytes) {
  LayoutString value;
  value.present = !bytes.empty();
  value.bytes = bytes;
  return value;
}

inline LayoutRawRecord ImageRecord(int id, int x, int y, const char* normal,
                                   const char* hover = nullptr, const char* pressed = nullptr) {
  LayoutRawRecord record;
  record.id = id;
  record.x = x;
  record.y = y;
  record.textColour = 0xFFFFFFFF;
  if (normal) record.normalImage = Str(normal);
  if (hover) record.hoverImage = Str(hover);
  if (pressed) record.pressedImage = Str(pressed);
  return record;
}

inline std::vector<uint8_t> LayoutBytes(const std::vector<LayoutRawRecord>& records) {
  std::vector<uint8_t> bytes;
  for (const LayoutRawRecord& record : records) LayoutWriteRaw(record, &bytes);
  return bytes;
}

inline std::string MakeTempFolder() {
  std::string made = TempFolderUnique("vexel_gui");
  return made.empty() ? std::filesystem::temp_directory_path().string() : made;
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  ASSERT_TRUE(FileWriteAtomic(path.c_str(), bytes.data(), bytes.size())) << path;
}

inline void WriteText(const std::string& path, const std::string& text) {
  ASSERT_TRUE(FileWriteAtomic(path.c_str(), text.data(), text.size())) << path;
}

inline std::string ReadText(const std::string& path) {
  std::vector<uint8_t> bytes;
  FileReadAll(path.c_str(), bytes);
  return std::string(bytes.begin(), bytes.end());
}

// The fake world the buttons see: named bitmaps with sizes, fonts that exist for every name but
// "missing", text 7 pixels per character, and a log of sounds, events and drawing calls.
struct FakeWorld {
  struct Image {
    std::string name;
    int width, height;
  };
  std::map<std::string, Image> images;
  std::vector<std::string> log;
  int fontToken = 0;

  static FakeWorld*& Current() {
    static FakeWorld* world = nullptr;
    return world;
  }
  static BitmapEntry* Find(const char* name) {
    auto found = Current()->images.find(name);
    return found == Current()->images.end() ? nullptr
                                            : reinterpret_cast<BitmapEntry*>(&found->second);
  }
  static int Width(BitmapEntry* bitmap) { return reinterpret_cast<Image*>(bitmap)->width; }
  static int Height(BitmapEntry* bitmap) { return reinterpret_cast<Image*>(bitmap)->height; }
  static FontRecord* Font(const char* name, int) {
    if (std::string(name) == "missing") return nullptr;
    return reinterpret_cast<FontRecord*>(&Current()->fontToken);
  }
  static int TextWidth(FontRecord*, const char* text) {
    return 7 * static_cast<int>(std::string(text).size());
  }
  static void DrawImage(int x, int y, BitmapEntry* bitmap, uint32_t tint) {
    char line[160];
    std::snprintf(line, sizeof line, "image %s %d,%d %08X", reinterpret_cast<Image*>(bitmap)->name.c_str(),
                  x, y, tint);
    Current()->log.push_back(line);
  }
  static void DrawText(FontRecord*, const char* text, int x, int y, const GfxTextStyle& style) {
    char line[200];
    std::snprintf(line, sizeof line, "text %s %d,%d box %d %d %X %08X %s", text, x, y,
                  style.boxWidth, style.boxHeight, style.background, style.colour,
                  style.leftAlign ? "left" : "centre");
    Current()->log.push_back(line);
  }
  static void Sound(const char* name) { Current()->log.push_back(std::string("sound ") + name); }
  static void Restore(int x, int y, int width, int height) {
    char line[80];
    std::snprintf(line, sizeof line, "restore %d,%d %dx%d", x, y, width, height);
    Current()->log.push_back(line);
  }

  ButtonServices services = {Find,     Width,    Height, Font,   TextWidth,
                             DrawImage, DrawText, Sound,  Restore};
};

// Every GUI test starts with no buttons, no handler, no slide, the fake world and a private
// translation table.
class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeWorld::Current() = &world;
    ButtonServicesSet(&world.services);
    ButtonsDestroyAll();
    ButtonHandlerSet(&GuiTest::Handler);
    SlideOffsetSet(0.0f);
    folder = MakeTempFolder();
    TranslationSetFiles((folder + "/translation.txt").c_str(), folder.c_str());
    world.images["n"] = {"n", 100, 40};
    world.images["h"] = {"h", 100, 40};
    world.images["p"] = {"p", 100, 40};
  }
  void TearDown() override {
    ButtonsDestroyAll();
    ButtonHandlerSet(nullptr);
    BehaviourFreeAll();
    ButtonServicesSet(nullptr);
    TranslationSetFiles(nullptr, nullptr);
    FakeWorld::Current() = nullptr;
    std::string command = "rm -rf '" + folder + "'";
    if (std::system(command.c_str()) != 0) ADD_FAILURE() << command;
  }

  static void Handler(CButton* button, int event) {
    static const char* names[] = {"enter", "over", "press", "held", "click", "leave", "off"};
    std::string line = std::string("event ") + names[event];
    if (button) line += " " + std::to_string(button->GetId());
    FakeWorld::Current()->log.push_back(line);
  }

  // Loads these records from a file in the test's folder.
  bool Load(const std::vector<LayoutRawRecord>& records, const std::string& name = "test.but") {
    WriteBytes(folder + "/" + name, LayoutBytes(records));
    return LayoutLoad((folder + "/" + name).c_str());
  }

  // One frame of pointer input; returns what the frame logged.
  std::vector<std::string> Frame(int x, int y, bool down, uint32_t ms = 16) {
    world.log.clear();
    ButtonsUpdate(x, y, down, ms);
    return world.log;
  }

  FakeWorld world;
  std::string folder;
};

typedef std::vector<std::string> Log;
