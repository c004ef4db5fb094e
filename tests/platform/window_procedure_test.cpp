// The window procedure: the input state it records from each message, the active flag, the
// system commands in each display mode, the frame-clock reset and the close path to the quit
// message. Headless: no window, the same table.
#include "platform/window.h"

#include <SDL2/SDL.h>  // the virtual gamepad
#include <gtest/gtest.h>
#include <vector>

#include "platform/input.h"
#include "platform/message.h"

namespace {
int Send(MessageType type, int32_t x = 0, int32_t y = 0, uint32_t value = 0) {
  PlatformMessage message = {type, x, y, value};
  return WindowProcedure(message);
}

int g_resets = 0;
void CountReset() { ++g_resets; }

class WindowProcedureTest : public testing::Test {
 protected:
  void SetUp() override {
    PlatformSetHeadless(true);
    ASSERT_TRUE(WindowCreate(true));
    InputReset();
    MessageClear();
  }
  void TearDown() override {
    MessageClear();
    WindowDestroy();
  }
};

TEST_F(WindowProcedureTest, PointerTravelsAsUnsigned16Bits) {
  Send(MSG_MOUSE_MOVE, 799, 599);
  EXPECT_EQ(InputGet().pointerX, 799);
  EXPECT_EQ(InputGet().pointerY, 599);
  // Left of and above the picture (a letterbox bar) is far outside it.
  Send(MSG_MOUSE_MOVE, -5, -1);
  EXPECT_EQ(InputGet().pointerX, 65531);
  EXPECT_EQ(InputGet().pointerY, 65535);
}

TEST_F(WindowProcedureTest, LeftButtonDoubleClickAndLostCapture) {
  struct Step {
    MessageType type;
    uint32_t buttons;
  } steps[] = {{MSG_LBUTTON_DOWN, 1},   {MSG_LBUTTON_UP, 0},         {MSG_LBUTTON_DBLCLK, 1},
               {MSG_LBUTTON_UP, 0},     {MSG_LBUTTON_DOWN, 1},       {MSG_CAPTURE_CHANGED, 0}};
  for (const Step& step : steps) {
    Send(step.type);
    InputFrameSeen();  // a frame between every two messages
    EXPECT_EQ(InputGet().mouseButtons, step.buttons) << "message " << step.type;
  }
}

// Pressed and let go between two frames: the next frame still sees the button down, the one
// after sees it up; a lost capture drops a held-back release too.
TEST_F(WindowProcedureTest, ATapIsSeenByOneFrame) {
  Send(MSG_LBUTTON_DOWN);
  Send(MSG_LBUTTON_UP);
  EXPECT_EQ(InputGet().mouseButtons, 1u);
  InputFrameSeen();
  EXPECT_EQ(InputGet().mouseButtons, 0u);
  InputFrameSeen();
  EXPECT_EQ(InputGet().mouseButtons, 0u);
  Send(MSG_LBUTTON_DOWN);
  Send(MSG_LBUTTON_UP);
  Send(MSG_CAPTURE_CHANGED);
  EXPECT_EQ(InputGet().mouseButtons, 0u);
  InputFrameSeen();
  Send(MSG_LBUTTON_DOWN);
  EXPECT_EQ(InputGet().mouseButtons, 1u);  // no stale release from before
  InputFrameSeen();
  EXPECT_EQ(InputGet().mouseButtons, 1u);
}

TEST_F(WindowProcedureTest, KeysAreSeenWhileDownAndReportedOnce) {
  Send(MSG_KEY_DOWN, 0, 0, VK_CODE_ESCAPE);
  EXPECT_TRUE(IsKeyDown(VK_CODE_ESCAPE));
  EXPECT_TRUE(IsKeyDown(VK_CODE_ESCAPE));  // every frame while held
  EXPECT_TRUE(WasKeyPressed(VK_CODE_ESCAPE));
  EXPECT_FALSE(WasKeyPressed(VK_CODE_ESCAPE));  // once
  EXPECT_FALSE(IsKeyDown(VK_CODE_ESCAPE));
  Send(MSG_KEY_DOWN, 0, 0, VK_CODE_ESCAPE);     // the keyboard's repeat sets it again
  EXPECT_TRUE(WasKeyPressed(VK_CODE_ESCAPE));
  // Pressed and released between two frames: never seen.
  Send(MSG_KEY_DOWN, 0, 0, 'C');
  Send(MSG_KEY_UP, 0, 0, 'C');
  EXPECT_FALSE(IsKeyDown('C'));
  EXPECT_FALSE(WasKeyPressed('C'));
  Send(MSG_KEY_DOWN, 0, 0, VK_CODE_NUMPAD0 + 9);
  EXPECT_TRUE(IsKeyDown(0x69));
}

// Taps: a key pressed and let go between two frames counts once for KeyTapped, every repeat
// counts again, and WasKeyPressed takes the tap with the entry.
TEST_F(WindowProcedureTest, QuickTapsAreKeptUntilRead) {
  Send(MSG_KEY_DOWN, 0, 0, VK_CODE_RETURN);
  Send(MSG_KEY_UP, 0, 0, VK_CODE_RETURN);
  EXPECT_FALSE(IsKeyDown(VK_CODE_RETURN));
  EXPECT_TRUE(KeyTapped(VK_CODE_RETURN));
  EXPECT_FALSE(KeyTapped(VK_CODE_RETURN));
  Send(MSG_KEY_DOWN, 0, 0, VK_CODE_SPACE);
  EXPECT_TRUE(KeyTapped(VK_CODE_SPACE));
  EXPECT_TRUE(IsKeyDown(VK_CODE_SPACE)) << "a tap read leaves the key held";
  Send(MSG_KEY_DOWN, 0, 0, VK_CODE_SPACE);  // the keyboard's repeat
  EXPECT_TRUE(KeyTapped(VK_CODE_SPACE));
  Send(MSG_PAD_DOWN, 0, 0, PAD_A);
  Send(MSG_PAD_UP, 0, 0, PAD_A);
  EXPECT_TRUE(KeyTapped(VK_CODE_PAD_A));
  Send(MSG_KEY_DOWN, 0, 0, VK_CODE_ESCAPE);
  EXPECT_TRUE(WasKeyPressed(VK_CODE_ESCAPE));
  EXPECT_FALSE(KeyTapped(VK_CODE_ESCAPE));
}

// The pad's buttons land in the key table under codes of their own, read like keys.
TEST_F(WindowProcedureTest, PadButtonsAreKeysOfTheirOwn) {
  struct Case {
    int button;
    uint8_t key;
    const char* name;
  } cases[] = {{PAD_A, VK_CODE_PAD_A, "a"},          {PAD_B, VK_CODE_PAD_B, "b"},
               {PAD_START, VK_CODE_PAD_START, "start"}, {PAD_UP, VK_CODE_PAD_UP, "up"},
               {PAD_DOWN, VK_CODE_PAD_DOWN, "down"},  {PAD_LEFT, VK_CODE_PAD_LEFT, "left"},
               {PAD_RIGHT, VK_CODE_PAD_RIGHT, "right"}, {PAD_X, VK_CODE_PAD_X, "x"},
               {PAD_Y, VK_CODE_PAD_Y, "y"}};
  for (const Case& c : cases) {
    Send(MSG_PAD_DOWN, 0, 0, static_cast<uint32_t>(c.button));
    EXPECT_TRUE(IsKeyDown(c.key)) << c.name;
    Send(MSG_PAD_UP, 0, 0, static_cast<uint32_t>(c.button));
    EXPECT_FALSE(IsKeyDown(c.key)) << c.name;
    EXPECT_STREQ(PadButtonName(c.button), c.name);
    EXPECT_EQ(PadButtonFromName(c.name), c.button);
  }
  EXPECT_EQ(PadButtonFromName("START"), PAD_START);
  EXPECT_EQ(PadButtonFromName("z"), -1);
  EXPECT_EQ(PadVirtualKey(PAD_BUTTON_COUNT), 0);
  Send(MSG_PAD_DOWN, 0, 0, 99);  // no such button: nothing
  for (int key = 0; key < 256; ++key) EXPECT_FALSE(IsKeyDown(static_cast<uint8_t>(key))) << key;
}

TEST_F(WindowProcedureTest, ActiveFlagFollowsFocusAndMinimise) {
  struct Step {
    MessageType type;
    uint32_t value;
    bool active, minimised;
  } steps[] = {
      {MSG_ACTIVATE_APP, 0, false, false}, {MSG_ACTIVATE_APP, 1, true, false},
      {MSG_SIZE, SIZE_MINIMIZED, false, true}, {MSG_SIZE, SIZE_RESTORED, true, false},
      {MSG_SIZE, SIZE_MAXHIDE, false, false},  {MSG_SIZE, SIZE_MAXIMIZED, true, false},
  };
  for (const Step& step : steps) {
    Send(step.type, 0, 0, step.value);
    EXPECT_EQ(InputGet().active, step.active) << step.type << " " << step.value;
    EXPECT_EQ(WindowIsMinimised(), step.minimised) << step.type << " " << step.value;
  }
}

TEST_F(WindowProcedureTest, SystemCommandsByDisplayMode) {
  struct Case {
    bool windowedBefore;
    uint32_t command;
    int result;
    bool windowedAfter;
  } cases[] = {
      {false, SYSCOMMAND_MOVE, 1, false},         {false, SYSCOMMAND_SIZE, 1, false},
      {false, SYSCOMMAND_MINIMIZE, 1, false},     {false, SYSCOMMAND_MONITORPOWER, 1, false},
      {true, SYSCOMMAND_MOVE, 0, true},           {true, SYSCOMMAND_MINIMIZE, 0, true},
      {true, SYSCOMMAND_MAXIMIZE, 0, false},      // the plain value switches to full screen
      {true, SYSCOMMAND_MAXIMIZE | 2, 0, true},   // with low bits set it is not the same command
      {false, SYSCOMMAND_MOVE | 1, 0, false},
  };
  for (const Case& c : cases) {
    WindowSetWindowed(c.windowedBefore);
    EXPECT_EQ(Send(MSG_SYSCOMMAND, 0, 0, c.command), c.result) << std::hex << c.command;
    EXPECT_EQ(WindowIsWindowed(), c.windowedAfter) << std::hex << c.command;
  }
}

TEST_F(WindowProcedureTest, ModalLoopEndResetsFrameClockAndCloseEndsInQuit) {
  g_resets = 0;
  WindowSetFrameClockReset(CountReset);
  Send(MSG_EXIT_SIZE_MOVE);
  EXPECT_EQ(g_resets, 1);
  WindowSetFrameClockReset(nullptr);

  WindowPostClose();
  PlatformMessage message;
  std::vector<MessageType> seen;
  while (MessageTake(&message)) {
    seen.push_back(message.type);
    if (message.type == MSG_QUIT) {
      EXPECT_EQ(message.value, 0u);
      break;
    }
    WindowProcedure(message);
  }
  EXPECT_EQ(seen, (std::vector<MessageType>{MSG_CLOSE, MSG_DESTROY, MSG_QUIT}));
}
}  // namespace

#include <SDL2/SDL.h>  // key symbols for the key table test

namespace {
TEST(PlatformKeys, WindowsVirtualKeyCodes) {
  struct Case {
    int scancode, keycode;
    uint8_t code;
  } cases[] = {
      {SDL_SCANCODE_A, SDLK_a, 'A'},           {SDL_SCANCODE_Z, SDLK_z, 'Z'},
      {SDL_SCANCODE_C, SDLK_c, 'C'},           {SDL_SCANCODE_0, SDLK_0, '0'},
      {SDL_SCANCODE_9, SDLK_9, '9'},           {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 27},
      {SDL_SCANCODE_LEFT, SDLK_LEFT, 0x25},    {SDL_SCANCODE_UP, SDLK_UP, 0x26},
      {SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0x27},  {SDL_SCANCODE_DOWN, SDLK_DOWN, 0x28},
      {SDL_SCANCODE_KP_0, SDLK_KP_0, 0x60},    {SDL_SCANCODE_KP_9, SDLK_KP_9, 0x69},
      // Keypad digits stay keypad digits with Num Lock off (SDL then gives other symbols).
      {SDL_SCANCODE_KP_2, SDLK_DOWN, 0x62},    {SDL_SCANCODE_KP_8, SDLK_UP, 0x68},
      {SDL_SCANCODE_F1, SDLK_F1, 0x70},        {SDL_SCANCODE_RETURN, SDLK_RETURN, 0x0D},
      {SDL_SCANCODE_SPACE, SDLK_SPACE, 0x20},  {SDL_SCANCODE_MUTE, SDLK_MUTE, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlatformVirtualKey(c.scancode, c.keycode), c.code) << SDL_GetKeyName(c.keycode);
  }
}

// A window that the window manager hides (some minimise that way, without marking it minimised)
// counts as minimised until it is shown again, so the loop runs no frames meanwhile.
TEST(PlatformWindow, HiddenWindowCountsAsMinimised) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  PlatformSetHeadless(false);
  ASSERT_TRUE(WindowCreate(true)) << WindowCreateError();
  InputReset();
  MessageClear();
  auto pumpAndDispatch = [] {
    WindowPumpEvents(false);
    std::vector<uint32_t> sizes;
    PlatformMessage message;
    while (MessageTake(&message)) {
      if (message.type == MSG_SIZE) sizes.push_back(message.value);
      WindowProcedure(message);
    }
    return sizes;
  };
  EXPECT_EQ(pumpAndDispatch(), std::vector<uint32_t>{});  // shown at creation: no size message
  SDL_HideWindow(PlatformSdlWindow());
  EXPECT_EQ(pumpAndDispatch(), std::vector<uint32_t>{SIZE_MINIMIZED});
  EXPECT_TRUE(WindowIsMinimised());
  EXPECT_FALSE(InputGet().active);
  SDL_ShowWindow(PlatformSdlWindow());
  EXPECT_EQ(pumpAndDispatch(), std::vector<uint32_t>{SIZE_RESTORED});
  EXPECT_FALSE(WindowIsMinimised());
  EXPECT_TRUE(InputGet().active);
  WindowDestroy();
  MessageClear();
  PlatformSetHeadless(true);
}

TEST(PlatformPointer, LetterboxMapsBackToPicturePixels) {
  struct Case {
    int width, height, x, y, pictureX, pictureY;
  } cases[] = {
      {800, 600, 10, 20, 10, 20},         // windowed: one to one
      {1280, 1024, 0, 32, 0, 0},          // bars of 32 above and below
      {1280, 1024, 1279, 991, 799, 599},
      {1280, 1024, 640, 16, 400, -10},    // in the top bar: outside the picture
      {1920, 1080, 240, 0, 0, 0},         // bars of 240 left and right
      {1920, 1080, 100, 540, -78, 300},
      {1600, 1200, 801, 601, 400, 300},   // twice the size (high-DPI or a large screen)
  };
  for (const Case& c : cases) {
    int x, y;
    PictureFromWindow(c.width, c.height, c.x, c.y, &x, &y);
    EXPECT_EQ(x, c.pictureX) << c.width << "x" << c.height << " at " << c.x << "," << c.y;
    EXPECT_EQ(y, c.pictureY) << c.width << "x" << c.height << " at " << c.x << "," << c.y;
  }
}
}  // namespace

// A gamepad through SDL's game controller API (a virtual one, on the dummy video driver): found
// when it is plugged in, its buttons and stick posted as pad messages, its held buttons let go
// when it is pulled out.
TEST(PlatformPad, VirtualGamepadPostsPadMessages) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  PlatformSetHeadless(false);
  // NOTE: the dummy driver's window never has the focus, and SDL keeps pad input from programs
  // in the background unless told otherwise.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (!WindowCreate(true)) GTEST_SKIP() << "no window: " << WindowCreateError();
  MessageClear();
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
  if (index < 0) {
    WindowDestroy();
    GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
  }
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  ASSERT_NE(joystick, nullptr);
  auto pump = [] {
    SDL_JoystickUpdate();
    WindowPumpEvents(false);
    std::vector<std::pair<int, uint32_t>> messages;
    PlatformMessage message;
    while (MessageTake(&message)) {
      if (message.type == MSG_PAD_DOWN || message.type == MSG_PAD_UP) {
        messages.push_back({message.type, message.value});
      }
    }
    return messages;
  };
  pump();  // the controller is found and opened
  typedef std::vector<std::pair<int, uint32_t>> Messages;
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  EXPECT_EQ(pump(), (Messages{{MSG_PAD_DOWN, PAD_A}}));
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
  EXPECT_EQ(pump(), (Messages{{MSG_PAD_UP, PAD_A}, {MSG_PAD_DOWN, PAD_LEFT}}));
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0);
  pump();
  // The stick: past half way a press, back near the middle a release, no chatter in between.
  const int16_t steps[] = {20000, 12000, 30000, 4000};
  const Messages expected[] = {{{MSG_PAD_DOWN, PAD_DOWN}}, {}, {}, {{MSG_PAD_UP, PAD_DOWN}}};
  for (int i = 0; i < 4; ++i) {
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, steps[i]);
    EXPECT_EQ(pump(), expected[i]) << "stick at " << steps[i];
  }
  // Pulled out while B is held: B is let go.
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, 1);
  EXPECT_EQ(pump(), (Messages{{MSG_PAD_DOWN, PAD_B}}));
  SDL_JoystickClose(joystick);
  SDL_JoystickDetachVirtual(index);
  Messages released = pump();
  EXPECT_NE(std::find(released.begin(), released.end(), std::make_pair<int, uint32_t>(MSG_PAD_UP, PAD_B)),
            released.end());
  MessageClear();
  WindowDestroy();
  PlatformSetHeadless(true);
}
