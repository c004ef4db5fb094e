// The fixture of a font game folder: each test runs in a fresh folder of its own (the working
// directory) with fonts/, and can copy in the face fontconfig picks for a family.
#pragma once

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "graphics/font.h"  // FontFreeAll
#include "tests/support/test_folder.h"

// Each test runs in a fresh game folder (the working directory) with a fonts/ folder.
class FontFolderTest : public ::testing::Test {
 protected:
  explicit FontFolderTest(const char* prefix) : prefix_(prefix) {}
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    folder_ = TestFolderMake(prefix_, "fonts");
    std::filesystem::current_path(folder_);
  }
  void TearDown() override {
    FontFreeAll();
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }
  // The file fontconfig picks for a family ("" when none), for the tests that need a real face.
  static std::string SystemFontFile(const char* family) {
    std::string file;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* name = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &name) == FcResultMatch) {
      file = reinterpret_cast<const char*>(name);
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
  }
  // The "arial" face at this size into record, with its glyph sheet built (painted, or taken from
  // fonts/arial_<size>.dds).
  static void BuildArialSheet(FontRecord* record, int size) {
    static char face[] = "arial";
    record->faceName = face;
    record->size = size;
    BuildGlyphSheet(record);
  }
  std::filesystem::path previous_;
  std::filesystem::path folder_;

 private:
  const char* prefix_;
};
