// Hello, Vexel: the smallest program on the engine, and the place to start reading. One screen
// with a text and a button; a click plays a sound and changes the text. The program registers
// itself as the engine's game through app/engine.h (the one engine header a game includes) and
// hands over to the engine's frame, which brings the window, both renderers, the sound device and
// the whole harness (--headless, --script, dump, shot) with it.
//   build:  cmake --build build --target hello
//   run:    build/examples/hello/data/hello       (its folder holds the layout, font and sound)
// Depends on: app/ (entry function, registration, screen stack, layouts), audio/sound.h,
// gui/button.h.
#include <string>

#include "app/engine.h"

namespace {
// Made from hello.layout at build time: a text (id 1) and a button (id 2).
const char* const kLayout = "resources/hello.but";
const int kHelloScreen = 1;
const int kGreetingId = 1;
const int kButtonId = 2;

int g_clicks = 0;

// The top layer's buttons report here: a click of the button plays sound/autosounds/click.wav.
void HelloButtons(CButton* button, int event) {
  if (event != BUTTON_CLICK || button == nullptr || button->GetId() != kButtonId) return;
  SoundPlay("click");
  g_clicks += 1;
  if (CButton* greeting = ButtonFind(kGreetingId)) {
    greeting->SetText(("Hello again! Clicks: " + std::to_string(g_clicks)).c_str());
  }
}

// A screen sets the picture behind everything (which also repaints what changes over it), loads
// its layout and takes its buttons' events while it is on top.
class CHelloScreen : public CScreen {
 public:
  CHelloScreen() {
    ServicesSetBackground("art/ui/main.jpg");
    ServicesLayoutLoad(kLayout);
    ButtonHandlerSet(HelloButtons);
  }
  ~CHelloScreen() override { ServicesLayoutUnload(kLayout); }
};

CScreen* MakeHelloScreen() { return new CHelloScreen(); }

const char* const kRequiredFiles[] = {kLayout};
const GameScreenEntry kScreens[] = {{kHelloScreen, MakeHelloScreen}};
}  // namespace

int main(int argc, char** argv) {
  // The table is filled by name; what a program leaves out is the engine's own (the notices,
  // the debug variable) or nothing at all (no settings, no snapshot sections, no application
  // object). The program's name is also its folders' (~/.config/hello and the rest).
  GameEntryPoints hello;
  hello.name = "Hello, Vexel";
  hello.program = "hello";
  hello.version = "1.0";
  hello.debugVariable = "HELLO_DEBUG";
  hello.SetRequiredFiles(kRequiredFiles);
  hello.SetScreens(kScreens);
  hello.firstScreen = kHelloScreen;
  GameRegister(hello);
  return AppMain(argc, argv);
}
