// The options screen. Settings that the frame reads (music, pointer, renderer) live in the
// application's settings and are saved with the game state at exit; the bonus switches live in
// the game state record itself.
// The music and effects volume live in the per-user settings file (audio/volume.h), written at
// each change.
// Depends on: app/services.h, audio/music.h, audio/volume.h, game/progress.h, graphics/gfx.h, gui/button.h,
// platform/window.h.
#include "screens/options_screen.h"

#include "app/engine.h"
#include "game/progress.h"
#include "game/screen_ids.h"

namespace {
// The message of a bonus not earned yet: lines 2, 3 and 4 tell what earns each of the three.
const char* const kBonusLockedLayout = "resources/bonuslocked.but";
const int kBonusLockedFirstLine = 2;
// Loads the options layout, shows the current settings on its buttons, and turns each click into a
// change of one setting. The constructor fills in the buttons once; afterwards OptionsButtons
// makes the change and calls the same Show functions to refresh what it affects. The screen keeps
// no copy of a setting: values come from the application's settings, the game state record, and
// the volume, renderer and language services. Buttons are looked up by id, so the layout must be
// loaded before anything is shown.
const char* const kOptionsLayout = "resources/options.but";

// These ids must match those in the layout. Bonus ids are computed from the last two bases: bonus
// 2 has its switch at 30 + 2 = 32 and its caption at 40 + 2 = 42.
enum {
  BUTTON_DISPLAY_MODE = 1,
  BUTTON_RENDERER_D3D = 2,
  BUTTON_CREDITS = 5,
  BUTTON_INTRO = 6,
  BUTTON_CLOSE = 7,
  BUTTON_RENDERER_DDRAW = 8,
  BUTTON_MUSIC_ON = 9,
  BUTTON_MUSIC_OFF = 10,
  BUTTON_CURSOR_ON = 11,
  BUTTON_CURSOR_OFF = 12,
  BUTTON_MUSIC_VOLUME_DOWN = 13,
  BUTTON_MUSIC_VOLUME_UP = 14,
  BUTTON_MUSIC_VOLUME = 15,
  BUTTON_LANGUAGE = 19,
  BUTTON_LANGUAGE_SWITCH = 20,
  BUTTON_EFFECTS_VOLUME_DOWN = 16,
  BUTTON_EFFECTS_VOLUME_UP = 17,
  BUTTON_EFFECTS_VOLUME = 18,
  BUTTON_BONUS_FIRST = 30,
  BUTTON_CAPTION_FIRST = 40,
};

// Indexed by bonus, then by off (0) or on (1), so the rows must keep the order of OptionsBonus.
// ShowCaption passes the English text to I18nText for translation.
const char* const kCaptions[3][2] = {
    {"Bonus 3D Tiles Disabled", "Bonus 3D Tiles Enabled"},
    {"Bonus Gravity Tiles Disabled", "Bonus Gravity Tiles Enabled"},
    {"Bonus Small Tiles Disabled", "Bonus Small Tiles Enabled"},
};

// Returns a reference into the record, so assigning to the result changes the game state directly.
// An unknown bonus falls through to the 3D switch, so callers check the range first.
int32_t& BonusSwitch(int bonus) {
  GameStateRecord& record = ProgressRecord();
  if (bonus == BONUS_GRAVITY_TILES) return record.bonusGravity;
  if (bonus == BONUS_SMALL_TILES) return record.bonusSmall;
  return record.bonus3d;
}

void Show(int id, bool visible) {
  if (CButton* button = ButtonFind(id)) button->SetVisible(visible);
}

// A setting shown as a pair of buttons: the "on" one while it is on, the "off" one otherwise.
void ShowPair(int onId, int offId, bool on) {
  Show(onId, on);
  Show(offId, !on);
}

void ShowCaption(int bonus) {
  if (CButton* caption = ButtonFind(BUTTON_CAPTION_FIRST + bonus)) {
    caption->SetText(I18nText(OptionsBonusCaption(bonus, BonusSwitch(bonus) != 0)));
  }
}

void ShowVolumes() {
  if (CButton* music = ButtonFind(BUTTON_MUSIC_VOLUME)) {
    music->SetText(OptionsVolumeCaption(VOLUME_MUSIC, VolumeMusic()).c_str());
  }
  if (CButton* effects = ButtonFind(BUTTON_EFFECTS_VOLUME)) {
    effects->SetText(OptionsVolumeCaption(VOLUME_EFFECTS, VolumeEffects()).c_str());
  }
}

void ShowLanguage() {
  if (CButton* caption = ButtonFind(BUTTON_LANGUAGE)) {
    caption->SetText(OptionsLanguageCaption(ServicesLanguageChoice().c_str()).c_str());
  }
}

// Asks which renderer is active instead of reading the setting, so the buttons show the one really
// in use.
void ShowRenderer() {
  bool d3d = ServicesDirect3DActive();
  Show(BUTTON_RENDERER_D3D, d3d);
  Show(BUTTON_RENDERER_DDRAW, !d3d);
}

void OptionsButtons(CButton* button, int event) {
  if (event != BUTTON_CLICK || button == nullptr) return;
  AppSettings& settings = AppSettingsGet();
  int id = button->GetId();
  switch (id) {
    case BUTTON_DISPLAY_MODE:
      // Full screen when windowed and the other way round.
      SetDisplayMode(WindowIsWindowed());
      settings.windowed = WindowIsWindowed();
      break;
    case BUTTON_RENDERER_D3D:
    case BUTTON_RENDERER_DDRAW:
      GfxSwitchRenderer(!ServicesDirect3DActive());
      settings.direct3d = ServicesDirect3DActive();
      ShowRenderer();
      break;
    case BUTTON_CREDITS: ScreenPush(SCREEN_CREDITS); break;
    case BUTTON_INTRO: ScreenPush(SCREEN_INTRO); break;
    case BUTTON_CLOSE: ScreenPop(); break;
    case BUTTON_MUSIC_ON:
    case BUTTON_MUSIC_OFF:
      settings.music = id == BUTTON_MUSIC_OFF;
      if (settings.music) MusicPlay(1); else MusicStop();
      ShowPair(BUTTON_MUSIC_ON, BUTTON_MUSIC_OFF, settings.music);
      break;
    case BUTTON_CURSOR_ON:
    case BUTTON_CURSOR_OFF:
      settings.customCursor = id == BUTTON_CURSOR_OFF;
      ShowPair(BUTTON_CURSOR_ON, BUTTON_CURSOR_OFF, settings.customCursor);
      break;
    case BUTTON_MUSIC_VOLUME_DOWN:
    case BUTTON_MUSIC_VOLUME_UP:
      VolumeStep(VOLUME_MUSIC, id == BUTTON_MUSIC_VOLUME_UP ? 1 : -1);
      ShowVolumes();
      break;
    case BUTTON_EFFECTS_VOLUME_DOWN:
    case BUTTON_EFFECTS_VOLUME_UP:
      VolumeStep(VOLUME_EFFECTS, id == BUTTON_EFFECTS_VOLUME_UP ? 1 : -1);
      ShowVolumes();
      break;
    case BUTTON_LANGUAGE_SWITCH:
      ServicesSetLanguageChoice(I18nNextChoice(ServicesLanguageChoice().c_str()));
      // Captions the screen wrote itself are written again in the new language.
      ShowLanguage();
      ShowVolumes();
      for (int bonus = 0; bonus < 3; ++bonus) {
        if (OptionsBonusEarned(bonus)) ShowCaption(bonus);
      }
      break;
    case BUTTON_BONUS_FIRST + BONUS_3D_TILES:
    case BUTTON_BONUS_FIRST + BONUS_GRAVITY_TILES:
    case BUTTON_BONUS_FIRST + BONUS_SMALL_TILES: {
      int bonus = id - BUTTON_BONUS_FIRST;
      if (!OptionsBonusEarned(bonus)) {
        // Not earned yet: the switch says so and what earns it, as a locked difficulty does.
        ScreenShowMessage(kBonusLockedLayout, 0, nullptr);
        for (int line = 0; line < 3; ++line) {
          if (line == bonus) continue;
          if (CButton* caption = ButtonFind(kBonusLockedFirstLine + line)) caption->SetVisible(false);
        }
        break;
      }
      int32_t& on = BonusSwitch(bonus);
      on = on != 0 ? 0 : 1;
      ShowCaption(bonus);
      break;
    }
    default: break;
  }
}
}  // namespace

// The bonus number doubles as the difficulty index, so the range check also protects the array
// access.
bool OptionsBonusEarned(int bonus) {
  if (bonus < 0 || bonus > 2) return false;
  return ProgressRecord().groupCompleted[0][bonus] != 0;
}

std::string OptionsVolumeCaption(int kind, int percent) {
  // The caption at full volume is the catalog's text, so each language writes the number its own
  // way ("100 %" with a no-break space where that is the rule); the number goes in its place.
  std::string caption = I18nText(kind == VOLUME_MUSIC ? "Music Volume: 100%" : "Effects Volume: 100%");
  const size_t number = caption.find("100");
  if (number == std::string::npos) {
    return std::string(I18nText(kind == VOLUME_MUSIC ? "Music Volume:" : "Effects Volume:")) + " " +
           std::to_string(percent) + "%";
  }
  return caption.replace(number, 3, std::to_string(percent));
}

std::string OptionsLanguageCaption(const char* choice) {
  I18nLanguage language;
  // The code must be recognised and also equal the language's own code exactly; null or any other
  // spelling shows "Automatic". The language variable is read only after a successful lookup.
  const bool chosen = choice && I18nLanguageFromCode(choice, &language) &&
                      std::string(choice) == I18nLanguageCode(language);
  return std::string(I18nText("Language:")) + " " +
         (chosen ? I18nLanguageName(language) : I18nText("Automatic"));
}

const char* OptionsBonusCaption(int bonus, bool on) {
  if (bonus < 0 || bonus > 2) return "";
  return kCaptions[bonus][on ? 1 : 0];
}

COptionsScreen::COptionsScreen() {
  ServicesLayoutLoad(kOptionsLayout);
  const AppSettings& settings = AppSettingsGet();
  ShowRenderer();
  ShowPair(BUTTON_MUSIC_ON, BUTTON_MUSIC_OFF, settings.music);
  ShowPair(BUTTON_CURSOR_ON, BUTTON_CURSOR_OFF, settings.customCursor);
  ShowVolumes();
  ShowLanguage();
  ButtonHandlerSet(OptionsButtons);
  for (int bonus = 0; bonus < 3; ++bonus) {
    if (OptionsBonusEarned(bonus)) ShowCaption(bonus);
  }
}

COptionsScreen::~COptionsScreen() { ServicesLayoutUnload(kOptionsLayout); }
