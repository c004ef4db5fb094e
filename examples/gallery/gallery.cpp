// The gallery: the second program to read, after hello. Two screens: the first has a text and
// two buttons, one of which pushes the second screen over it and one of which turns the music off
// and on; the second draws pictures of its own between its heading and its Back button, and
// Escape goes back. Every button with a pressed image is in the keyboard's focus ring: Tab, the
// arrows and Enter (or a gamepad) do all the mouse does.
//   build:  cmake --build build --target gallery
//   run:    build/examples/gallery/data/gallery
#include <string>

#include "app/engine.h"

namespace {
const char* const kMenuLayout = "resources/gallery.but";
const char* const kPicturesLayout = "resources/pictures.but";
const char* const kMusic = "sound/music/crystal.ogg";

enum GalleryScreen { SCREEN_MENU = 1, SCREEN_PICTURES = 2 };
enum GalleryButton { BUTTON_TEXT = 1, BUTTON_PICTURES = 2, BUTTON_MUSIC = 3, BUTTON_BACK = 4 };

// The pictures of the second screen: registered bitmaps, found by their file names.
const char* const kPictures[] = {"happytile.bmp", "sadtile.bmp", "annoyedtile.bmp",
                                 "confusedtile.bmp", "envytile.bmp"};
const int kPictureSize = 48;
const int kPictureGap = 24;
const int kPicturesY = 240;
// The background's window, 12 x 9 tiles of the pictures' size.
const GfxRect kWindow = {112, 45, 112 + 12 * kPictureSize, 45 + 9 * kPictureSize};

struct GalleryState {
  bool musicOn = true;
};
GalleryState g_gallery;

void MenuButtons(CButton* button, int event) {
  if (event != BUTTON_CLICK || button == nullptr) return;
  if (button->GetId() == BUTTON_PICTURES) {
    ScreenPush(SCREEN_PICTURES);
  } else if (button->GetId() == BUTTON_MUSIC) {
    g_gallery.musicOn = !g_gallery.musicOn;
    if (g_gallery.musicOn) MusicPlay(1); else MusicStop();
    // The caption changes in place: the engine repaints what the old one covered.
    button->SetText(g_gallery.musicOn ? "Music off" : "Music on");
  }
}

// The background picture is drawn over what the screens drew, except in its window (where its
// companion main_a.jpg is transparent): the screens' own drawing shows there, and nowhere else.
// NOTE: nothing clears the window between frames, under either renderer: the bottom screen
// covers all of it every frame, and since that paints over the buttons in it, asks for those to
// be drawn again after it.
class CMenuScreen : public CScreen {
 public:
  CMenuScreen() {
    ServicesSetBackground("art/ui/main.jpg");
    ServicesLayoutLoad(kMenuLayout);
    ButtonHandlerSet(MenuButtons);
  }
  ~CMenuScreen() override { ServicesLayoutUnload(kMenuLayout); }
  void Draw(uint32_t) override {
    BitmapEntry* tile = BitmapFind("emptytile.bmp");
    if (tile == nullptr) return;
    for (int y = kWindow.top; y < kWindow.bottom; y += kPictureSize) {
      for (int x = kWindow.left; x < kWindow.right; x += kPictureSize) {
        GfxDrawImage(x, y, tile->image, &kWindow, 0xFFFFFFFF);
      }
    }
    ButtonsRedrawWithin(kWindow.left, kWindow.top, kWindow.right, kWindow.bottom);
  }
};

void PicturesButtons(CButton* button, int event) {
  // NOTE: the pop destroys this screen and its buttons: nothing may touch them afterwards.
  if (event == BUTTON_CLICK && button != nullptr && button->GetId() == BUTTON_BACK) ScreenPop();
}

// A pushed screen: the one below keeps its buttons (a layer down, drawn but not clickable) and
// gets its handler back when this one is popped.
class CPicturesScreen : public CScreen {
 public:
  CPicturesScreen() {
    ServicesLayoutLoad(kPicturesLayout);
    ButtonHandlerSet(PicturesButtons);
  }
  ~CPicturesScreen() override { ServicesLayoutUnload(kPicturesLayout); }
  // Every frame, after the screen below has covered the window and before the buttons: the
  // pictures in a row across the middle of the window.
  void Draw(uint32_t) override {
    const int count = static_cast<int>(sizeof kPictures / sizeof kPictures[0]);
    int x = (kGfxScreenWidth - count * kPictureSize - (count - 1) * kPictureGap) / 2;
    for (const char* name : kPictures) {
      if (BitmapEntry* picture = BitmapFind(name)) {
        GfxDrawImage(x, kPicturesY, picture->image, nullptr, 0xFFFFFFFF);
      }
      x += kPictureSize + kPictureGap;
    }
  }
};

template <class Screen>
CScreen* Make() {
  return new Screen();
}

// Escape (and the pad's B) clicks the Back button of the layout on top, when it has one.
int BackButton(const char* layoutTag) {
  return std::string(layoutTag) == "RESOURCES/PICTURES.BUT" ? BUTTON_BACK : 0;
}

// The application object: made once the engine's services are there, before the first screen.
void Create() {
  FocusSetBackFinder(BackButton);
  MusicOpen(kMusic);
  MusicPlay(1);
}

const char* const kRequiredFiles[] = {kMenuLayout, kPicturesLayout};
const GameScreenEntry kScreens[] = {{SCREEN_MENU, Make<CMenuScreen>},
                                    {SCREEN_PICTURES, Make<CPicturesScreen>}};
}  // namespace

int main(int argc, char** argv) {
  GameEntryPoints gallery;
  gallery.name = "Vexel Gallery";
  gallery.program = "gallery";
  gallery.version = "1.0";
  gallery.SetRequiredFiles(kRequiredFiles);
  gallery.SetScreens(kScreens);
  gallery.firstScreen = SCREEN_MENU;
  gallery.create = Create;
  GameRegister(gallery);
  return AppMain(argc, argv);
}
