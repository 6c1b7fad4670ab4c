/*
 * Feeds hand-built SDL events through SdlInput into an InputState and checks the keys, buttons,
 * axes, pad numbers and pointer that come out, along with the WindowRequest that Handle returns. A
 * frame runs in a fixed order: BeginEvents, Handle for each event, EndEvents, then
 * InputState::BeginFrame, and the queries come after that. The fixture keeps both objects across
 * Feed calls, so a key pressed in one batch stays held until its release arrives. Only the pointer
 * test opens a window.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/backends/sdl/SdlInput.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/input/InputState.h"

namespace rb {
namespace {

SDL_Event KeyEvent(SDL_Keycode key, bool down, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  return e;
}

SDL_Event PadButtonEvent(SDL_GameControllerButton button, bool down, SDL_JoystickID pad = 0) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = pad;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}

SDL_Event StickEvent(SDL_GameControllerAxis axis, Sint16 value, SDL_JoystickID pad = 0) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = pad;
  e.caxis.axis = static_cast<Uint8>(axis);
  e.caxis.value = value;
  return e;
}

SDL_Event PadRemovedEvent(SDL_JoystickID pad) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERDEVICEREMOVED;
  // For a removal SDL puts the joystick instance id here, the same id that button and axis events
  // carry, so one number names a pad in all three helpers.
  e.cdevice.which = pad;
  return e;
}

SDL_Event WindowEvent(SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = static_cast<Uint8>(id);
  return e;
}

class SdlInputTest : public ::testing::Test {
 protected:
  // Feeds one frame's events and starts the frame.
  std::vector<WindowRequest> Feed(std::initializer_list<SDL_Event> events) {
    // One entry per event in the order fed, None included, so a test can compare the whole list.
    std::vector<WindowRequest> requests;
    sdl_.BeginEvents();
    for (const SDL_Event& e : events) {
      // The window can be null because no event fed this way carries a pointer position; the
      // pointer test passes a real one.
      requests.push_back(sdl_.Handle(e, nullptr, Viewport::Fit(1280, 720), input_));
    }
    sdl_.EndEvents(input_);
    input_.BeginFrame();
    return requests;
  }
  SdlInput sdl_;
  InputState input_;
};

TEST_F(SdlInputTest, KeysUseLowerCaseSdlNamesAndHoldBoundButtons) {
  input_.BindButton("Submit", {"return"});
  Feed({KeyEvent(SDLK_SPACE, true), KeyEvent(SDLK_RETURN, true), KeyEvent(SDLK_a, true)});
  EXPECT_TRUE(input_.GetKeyDown("space"));
  EXPECT_TRUE(input_.GetButtonDown("Jump"));
  EXPECT_TRUE(input_.GetKeyDown("return"));
  EXPECT_TRUE(input_.GetButtonDown("Submit"));
  EXPECT_FLOAT_EQ(input_.GetAxis("Horizontal"), -1.0f);
  EXPECT_EQ(input_.lastDevice(), InputDevice::Keyboard);
  // This batch has no release for the a key, so it is still held when checked below.
  Feed({KeyEvent(SDLK_SPACE, false), KeyEvent(SDLK_ESCAPE, true)});
  EXPECT_TRUE(input_.GetKeyUp("space"));
  EXPECT_FALSE(input_.GetButtonDown("Cancel"));  // nothing binds escape here
  EXPECT_TRUE(input_.GetKey("a"));
}

TEST_F(SdlInputTest, ArrowsWasdAndStickMakeTheMovementAxes) {
  struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    float horizontal, vertical;
  };
  // SDL's stick Y grows downward, so +32767 gives Vertical -1. A reading of 3000 is about 0.09 of
  // full travel and counts as rest. Left and right keys sum to -1 + 1 = 0, while a full stick plus
  // the d key would make 2 and is held at 1.
  const Case cases[] = {
      {"right arrow", {KeyEvent(SDLK_RIGHT, true)}, 1, 0},
      {"w and d", {KeyEvent(SDLK_w, true), KeyEvent(SDLK_d, true)}, 1, 1},
      {"left and right cancel", {KeyEvent(SDLK_LEFT, true), KeyEvent(SDLK_RIGHT, true)}, 0, 0},
      {"stick down-left",
       {StickEvent(SDL_CONTROLLER_AXIS_LEFTX, -32767),
        StickEvent(SDL_CONTROLLER_AXIS_LEFTY, 32767)},
       -1,
       -1},
      {"stick inside the dead zone", {StickEvent(SDL_CONTROLLER_AXIS_LEFTX, 3000)}, 0, 0},
      {"stick plus key is clamped",
       {StickEvent(SDL_CONTROLLER_AXIS_LEFTX, 32767), KeyEvent(SDLK_d, true)},
       1,
       0},
  };
  for (const Case& c : cases) {
    // Fresh objects for each case, since held keys and stick positions would otherwise leak into
    // the next row.
    SdlInput sdl;
    InputState input;
    sdl.BeginEvents();
    for (const SDL_Event& e : c.events) sdl.Handle(e, nullptr, Viewport::Fit(1280, 720), input);
    sdl.EndEvents(input);
    input.BeginFrame();
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), c.horizontal) << c.name;
    EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), c.vertical) << c.name;
  }
}

// Every pad button is a key of its own ("pad a" ...), which the action map binds; the window
// makes no menu buttons and no arrow keys of them.
TEST_F(SdlInputTest, GamepadButtonsAreKeysOfTheirOwnBesidesJumpAndFire2) {
  Feed({PadButtonEvent(SDL_CONTROLLER_BUTTON_A, true),
        PadButtonEvent(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true)});
  EXPECT_TRUE(input_.GetButtonDown("Jump"));
  // Nothing binds Submit in this test, so pad a must not trigger it, and the D-pad moves the
  // Vertical axis without pressing the arrow key.
  EXPECT_FALSE(input_.GetButtonDown("Submit"));
  EXPECT_FALSE(input_.GetKeyDown("down"));
  EXPECT_TRUE(input_.GetKeyDown("pad a"));
  EXPECT_TRUE(input_.GetKeyDown("pad down"));
  EXPECT_FLOAT_EQ(input_.GetAxis("Vertical"), -1.0f);
  EXPECT_EQ(input_.lastDevice(), InputDevice::Gamepad);
  Feed({PadButtonEvent(SDL_CONTROLLER_BUTTON_B, true),
        PadButtonEvent(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true),
        PadButtonEvent(SDL_CONTROLLER_BUTTON_START, true)});
  EXPECT_TRUE(input_.GetButtonDown("Fire2"));
  EXPECT_FALSE(input_.GetKey("escape"));
  EXPECT_TRUE(input_.GetKey("pad b"));
  EXPECT_TRUE(input_.GetKey("pad leftshoulder"));
  EXPECT_TRUE(input_.GetKey("pad start"));
  Feed({PadButtonEvent(SDL_CONTROLLER_BUTTON_B, false)});
  EXPECT_TRUE(input_.GetKeyUp("pad b"));
}

// The left stick holds a direction key once it leans past half way, and lets go below that.
TEST_F(SdlInputTest, TheLeftStickHoldsStickKeys) {
  Feed({StickEvent(SDL_CONTROLLER_AXIS_LEFTX, -30000),
        StickEvent(SDL_CONTROLLER_AXIS_LEFTY, 30000)});
  EXPECT_TRUE(input_.GetKey("stick left"));
  EXPECT_TRUE(input_.GetKey("stick down"));
  EXPECT_FALSE(input_.GetKey("stick right"));
  EXPECT_FALSE(input_.GetKey("stick up"));
  // -9000 is about -0.27 of full travel, so "stick left" lets go. The Y axis sends nothing new and
  // keeps its last value, so "stick down" stays held.
  Feed({StickEvent(SDL_CONTROLLER_AXIS_LEFTX, -9000)});
  EXPECT_FALSE(input_.GetKey("stick left"));
  EXPECT_TRUE(input_.GetKey("stick down"));
}

// Each pad's events hold its own numbered keys; one unplugged lets go of what it held, and its
// buttons count again when it is back.
TEST_F(SdlInputTest, EachPadHoldsItsOwnNumberedKeys) {
  // The ids 40 and 41 are new here and get numbers 1 and 2 in the order of their first events,
  // whether button or stick. -30000 is about -0.92 of full travel, which clears the -0.8 bound
  // below.
  Feed({PadButtonEvent(SDL_CONTROLLER_BUTTON_A, true, 40),
        StickEvent(SDL_CONTROLLER_AXIS_LEFTX, -30000, 41)});
  EXPECT_EQ(input_.PadNumber(40), 1);
  EXPECT_EQ(input_.PadNumber(41), 2);
  EXPECT_TRUE(input_.GetKey("pad1 a"));
  EXPECT_FALSE(input_.GetKey("pad2 a"));
  EXPECT_TRUE(input_.GetKey("stick2 left"));
  EXPECT_FALSE(input_.GetKey("stick1 left"));
  EXPECT_TRUE(input_.GetKey("pad a")) << "any pad's, for the menus";
  EXPECT_LT(input_.GetAxis("Horizontal"), -0.8f) << "every pad's stick moves";
  // Press and removal come in one batch, so the removal has to undo a press from the same frame as
  // well as the stick held since the last one. Pad 40 keeps its button.
  Feed({PadButtonEvent(SDL_CONTROLLER_BUTTON_B, true, 41), PadRemovedEvent(41)});
  EXPECT_FALSE(input_.IsPadConnected(2));
  EXPECT_FALSE(input_.GetKey("pad2 b"));
  EXPECT_FALSE(input_.GetKey("stick2 left"));
  EXPECT_FLOAT_EQ(input_.GetAxis("Horizontal"), 0.0f);
  EXPECT_TRUE(input_.GetKey("pad1 a"));
  // SDL gives a replugged pad a new instance id, so 42 plays the pad coming back. It takes number
  // 2, which the removal freed, while pad 40 keeps 1.
  Feed({PadButtonEvent(SDL_CONTROLLER_BUTTON_B, true, 42)});
  EXPECT_EQ(input_.PadNumber(42), 2) << "the free number";
  EXPECT_TRUE(input_.GetKeyDown("pad2 b"));
}

TEST_F(SdlInputTest, WindowEventsBecomeRequests) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Without this binding the Submit check at the end would pass whatever Alt+Enter did.
  input_.BindButton("Submit", {"return"});
  auto requests = Feed({KeyEvent(SDLK_F11, true), KeyEvent(SDLK_RETURN, true, KMOD_LALT), quit});
  EXPECT_EQ(requests,
            (std::vector<WindowRequest>{WindowRequest::ToggleFullscreen,
                                        WindowRequest::ToggleFullscreen, WindowRequest::Quit}));
  // Alt+Enter switches the screen mode and is not a submit.
  EXPECT_FALSE(input_.GetButtonDown("Submit"));
}

// Focus and visibility are different reports: clicking another window only moves the focus.
TEST_F(SdlInputTest, FocusAndVisibilityEventsAreSeparateRequests) {
  const struct {
    SDL_WindowEventID event;
    WindowRequest request;
  } cases[] = {
      {SDL_WINDOWEVENT_FOCUS_LOST, WindowRequest::FocusLost},
      {SDL_WINDOWEVENT_FOCUS_GAINED, WindowRequest::FocusGained},
      {SDL_WINDOWEVENT_MINIMIZED, WindowRequest::Hidden},
      {SDL_WINDOWEVENT_HIDDEN, WindowRequest::Hidden},
      {SDL_WINDOWEVENT_RESTORED, WindowRequest::Shown},
      {SDL_WINDOWEVENT_MAXIMIZED, WindowRequest::Shown},
      {SDL_WINDOWEVENT_SHOWN, WindowRequest::Shown},
      {SDL_WINDOWEVENT_SIZE_CHANGED, WindowRequest::None},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Feed({WindowEvent(c.event)}), std::vector<WindowRequest>{c.request})
        << "window event " << static_cast<int>(c.event);
  }
}

TEST_F(SdlInputTest, PointerIsInReferencePixelsFromTheBottomLeft) {
  // SDL picks its video driver when video starts, so this has to be set before Create. The
  // offscreen driver needs no display.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowOptions options;
  options.title = "input test";
  options.width = 640;
  options.height = 360;
  options.vsync = false;
  auto window = SdlWindow::Create(options);
  if (!window) GTEST_SKIP() << "no offscreen GL window on this machine";
  const glm::ivec2 size = window->DrawableSize();
  const Viewport viewport = Viewport::Fit(size.x, size.y);
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 100;
  move.motion.y = 90;
  move.motion.xrel = 10;
  move.motion.yrel = -20;
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_RIGHT;
  press.button.x = 320;
  press.button.y = 0;
  sdl_.BeginEvents();
  sdl_.Handle(move, window->Handle(), viewport, input_);
  sdl_.EndEvents(input_);
  input_.BeginFrame();
  // A 640×360 window is half the reference size: (100, 90) from the top is (200, 540) from
  // the bottom.
  EXPECT_FLOAT_EQ(input_.pointer().x, 200.0f);
  EXPECT_FLOAT_EQ(input_.pointer().y, 540.0f);
  // Each window pixel of movement counts 0.2 here, so xrel 10 gives 2. SDL's y grows downward, so
  // yrel -20 is a move up and gives +4.
  EXPECT_FLOAT_EQ(input_.GetAxis("Mouse X"), 2.0f);
  EXPECT_FLOAT_EQ(input_.GetAxis("Mouse Y"), 4.0f);
  sdl_.BeginEvents();
  sdl_.Handle(press, window->Handle(), viewport, input_);
  sdl_.EndEvents(input_);
  input_.BeginFrame();
  // Mouse movement lasts one frame: this batch has no motion event, so the axis is back at 0.
  EXPECT_FLOAT_EQ(input_.GetAxis("Mouse X"), 0.0f);
  EXPECT_TRUE(input_.GetMouseButtonDown(1));
  EXPECT_TRUE(input_.GetButtonDown("Fire2"));
  // The press carries its own position, so the pointer moves without a motion event: y 0 is the
  // top edge, 720 from the bottom.
  EXPECT_FLOAT_EQ(input_.pointer().y, 720.0f);
}

}  // namespace
}  // namespace rb
