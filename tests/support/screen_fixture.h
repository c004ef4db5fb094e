// Screens in this process over crafted layouts: the engine state a screen test starts from (the
// fake service table, no buttons, no slide, a private folder as the current one with resources/ and
// a translation table of its own, the settings of a first run, the test's screen factory), put
// back afterwards; the stack and the top layer's buttons as the tests see them.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>  // chdir, getcwd

#include <climits>  // PATH_MAX
#include <filesystem>
#include <string>
#include <vector>

#include "app/screen.h"
#include "game/board.h"     // GameSetDataFolder
#include "game/progress.h"  // ProgressLoadSettings, ProgressFreeLevelNames
#include "tests/gui/gui_fixture.h"

class ScreenTest : public testing::Test {
 protected:
  explicit ScreenTest(ScreenFactory factory) : m_factory(factory) {}

  // Derived fixtures call this first and stop on a fatal failure.
  void SetUp() override {
    char cwd[PATH_MAX];
    m_home = getcwd(cwd, sizeof cwd) != nullptr ? cwd : ".";
    FakeWorld::Current() = &m_world;
    ButtonServicesSet(&m_world.services);
    ButtonsDestroyAll();
    SlideOffsetSet(0.0f);
    m_folder = MakeTempFolder();
    ASSERT_EQ(chdir(m_folder.c_str()), 0);
    std::filesystem::create_directories("resources");
    TranslationSetFiles((m_folder + "/translation.txt").c_str(), m_folder.c_str());
    GameSetDataFolder("");
    ScreenSetFactory(m_factory);
    ProgressLoadSettings(true);
  }

  // Derived fixtures release their own parts first and call this last.
  void TearDown() override {
    ScreenDestroyAll();
    ButtonsDestroyAll();
    ScreenSetFactory(nullptr);
    ButtonServicesSet(nullptr);
    ProgressFreeLevelNames();
    ASSERT_EQ(chdir(m_home.c_str()), 0);
    std::filesystem::remove_all(m_folder);
  }

  // resources/NAME.but with one captioned button per id, the first at y = firstY and each next
  // 30 pixels lower; a button's caption is the prefix and its id.
  static void WriteCaptionedLayout(const std::string& name, const std::vector<int>& ids,
                                   const std::string& captionPrefix, int firstY = 10) {
    std::vector<LayoutRawRecord> records;
    for (size_t i = 0; i < ids.size(); ++i) {
      LayoutRawRecord record =
          ImageRecord(ids[i], 10, static_cast<int>(firstY + 30 * i), nullptr);
      record.text = Str(captionPrefix + std::to_string(ids[i]));
      record.fontName = Str("arial");
      record.fontSize = 12;
      records.push_back(record);
    }
    WriteBytes("resources/" + name + ".but", LayoutBytes(records));
  }

  // The screen ids from the bottom of the stack up.
  static std::vector<int> Stack() {
    std::vector<int> ids;
    for (int level = 0; level < ScreenCount(); ++level) ids.push_back(ScreenIdAt(level));
    return ids;
  }

  // A click as the button runtime reports it: the top layer's button of that id.
  static void Click(int id) {
    CButton* button = ButtonFind(id);
    ASSERT_NE(button, nullptr) << "no button " << id << " on top";
    ButtonHandlerGet()(button, BUTTON_CLICK);
  }

  static std::string Text(int id) {
    CButton* button = ButtonFind(id);
    return button != nullptr && button->GetText() != nullptr ? button->GetText() : "(none)";
  }

  static bool Visible(int id) {
    CButton* button = ButtonFind(id);
    return button != nullptr && button->IsVisible();
  }

  FakeWorld m_world;
  std::string m_home, m_folder;

 private:
  ScreenFactory m_factory;
};
