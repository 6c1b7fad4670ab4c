/*
 * Translates SDL events into queued keys and buttons, pointer positions, stick values and axes on
 * an InputState. Each frame runs BeginEvents, then Handle once per event, then EndEvents, which
 * works out the axes from what the events left behind. Held keys and stick positions persist
 * between frames because SDL reports only changes, while mouse movement is summed within one
 * batch. Window events and the fullscreen shortcuts come back to the caller as a WindowRequest.
 */
#include "engine/backends/sdl/SdlInput.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Log.h"

#include "engine/input/InputState.h"

namespace rb {
namespace {

constexpr float kStickDeadZone = 0.2f;
constexpr float kMouseAxisScale = 0.1f;

// The key a gamepad button holds: "pad " and the button's name, the D-pad as "pad up" ...
std::string PadKeyName(int button) {
  // EndEvents finds D-pad keys by their endings, such as " up", so these names must keep the
  // space; SDL's own name would be "dpup".
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return "pad up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return "pad down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return "pad left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return "pad right";
    default: {
      const char* name =
          SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
      return std::string("pad ") + (name ? name : "unknown");
    }
  }
}

// EndEvents looks keys up by these lower-case names: SDL's "Left" must become "left" to match.
std::string LowerName(SDL_Keycode key) {
  std::string name = SDL_GetKeyName(key);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

// Maps a raw axis value to -1..1 with a dead zone. Raw values from -6553 to 6553 give 0; 16384 is
// about 0.5 and gives (0.5 - 0.2) / 0.8 = 0.375. The clamp is for -32768, which would otherwise
// fall just below -1.
float Stick(Sint16 raw) {
  float v = std::clamp(raw / 32767.0f, -1.0f, 1.0f);
  if (std::abs(v) < kStickDeadZone) return 0.0f;
  // Rescale so the axis starts from 0 at the edge of the dead zone.
  return std::copysign((std::abs(v) - kStickDeadZone) / (1.0f - kStickDeadZone), v);
}

// Window coordinates → drawable pixels → reference pixels with the origin at the bottom-left.
Vector2 ToReference(SDL_Window* window, const Viewport& viewport, int x, int y) {
  // On a high-DPI screen the two sizes differ: with a window 1280 wide and a drawable 2560 wide, x
  // = 100 becomes 200. The 1s, and the max below, prevent a division by zero.
  int ww = 1, wh = 1, dw = 1, dh = 1;
  SDL_GetWindowSize(window, &ww, &wh);
  SDL_GL_GetDrawableSize(window, &dw, &dh);
  glm::vec2 drawable{x * static_cast<float>(dw) / std::max(ww, 1),
                     y * static_cast<float>(dh) / std::max(wh, 1)};
  glm::vec2 ref = viewport.ToReference(drawable);
  return {ref.x, Viewport::kReferenceHeight - ref.y};
}

}  // namespace

SdlInput::SdlInput() {
  controllerReady_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  // Keyboard and mouse input works without gamepads, so this is not fatal. The flag stays false
  // and the destructor skips the matching quit.
  if (!controllerReady_) {
    Log::Error("input", "gamepads unavailable: {}", SDL_GetError());
    return;
  }
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    // The handle is not kept: later code finds the controller again by its instance id.
    if (SDL_IsGameController(i)) SDL_GameControllerOpen(i);
  }
}

SdlInput::~SdlInput() {
  if (controllerReady_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::BeginEvents() { mouseDelta_ = {0, 0}; }

void SdlInput::Key(const std::string& name, bool down, InputState& input) {
  // Only changes pass: key repeats and releases without a recorded press are dropped, so held_ and
  // the queued keys stay in step.
  if (down == (held_.count(name) > 0)) return;
  if (down) {
    held_.insert(name);
  } else {
    held_.erase(name);
  }
  input.QueueKey(name, down);
}

WindowRequest SdlInput::Handle(const SDL_Event& e, SDL_Window* window, const Viewport& viewport,
                               InputState& input) {
  switch (e.type) {
    case SDL_QUIT:
      return WindowRequest::Quit;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          return WindowRequest::Quit;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          return WindowRequest::Hidden;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          return WindowRequest::Shown;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          return WindowRequest::FocusGained;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          return WindowRequest::FocusLost;
        default:
          return WindowRequest::None;
      }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      const SDL_Keycode sym = e.key.keysym.sym;
      // Tested before Key, so the press that switches the mode is not also queued as a key.
      // Ignoring repeats makes one long press ask for a single switch.
      if (down && e.key.repeat == 0 &&
          (sym == SDLK_F11 || ((sym == SDLK_RETURN) && (e.key.keysym.mod & KMOD_ALT)))) {
        return WindowRequest::ToggleFullscreen;
      }
      Key(LowerName(sym), down, input);
      if (sym == SDLK_SPACE) input.QueueButton("Jump", down);
      return WindowRequest::None;
    }
    case SDL_MOUSEMOTION: {
      const Vector2 now = ToReference(window, viewport, e.motion.x, e.motion.y);
      const Vector2 before =
          ToReference(window, viewport, e.motion.x - e.motion.xrel, e.motion.y - e.motion.yrel);
      // Both ends go through the same mapping, so the sum is in reference pixels with y upwards.
      // Where one window unit spans two reference pixels, an xrel of 10 adds 20, which EndEvents
      // reports as 2.0.
      mouseDelta_ += now - before;
      input.SetPointer(now);
      return WindowRequest::None;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // Set first, so the click is queued with the pointer already at the place of the press.
      input.SetPointer(ToReference(window, viewport, e.button.x, e.button.y));
      if (e.button.button == SDL_BUTTON_LEFT) input.QueuePointerButton(0, down);
      if (e.button.button == SDL_BUTTON_RIGHT) {
        input.QueuePointerButton(1, down);
        input.QueueButton("Fire2", down);
      }
      if (e.button.button == SDL_BUTTON_MIDDLE) input.QueuePointerButton(2, down);
      return WindowRequest::None;
    }
    case SDL_CONTROLLERDEVICEADDED: {
      // `which` is the joystick's device index here, its instance id in every later event.
      const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(e.cdevice.which);
      // The constructor may have opened this pad already. SDL counts opens, so a second one would
      // outlast the single close on removal.
      if (!SDL_GameControllerFromInstanceID(id)) SDL_GameControllerOpen(e.cdevice.which);
      PadOf(id, input);
      return WindowRequest::None;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      // 0 means the pad never got a number; the loop below then erases nothing.
      const int pad = input.PadNumber(e.cdevice.which);
      // Otherwise a stick that was leaning when the pad was unplugged would keep adding to the
      // axes in EndEvents.
      sticks_.erase(e.cdevice.which);
      // The input lets go of the pad's keys; so does the record of held keys here.
      for (auto it = held_.begin(); pad != 0 && it != held_.end();) {
        const bool own = it->starts_with(InputState::PadKey(pad, "pad "));
        it = own ? held_.erase(it) : std::next(it);
      }
      input.DisconnectPad(e.cdevice.which);
      if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which)) {
        SDL_GameControllerClose(pad);
      }
      return WindowRequest::None;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      PadButton(e.cbutton.which, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN, input);
      return WindowRequest::None;
    case SDL_CONTROLLERAXISMOTION: {
      // An event carries one axis, so the stored stick supplies the other one's last value.
      Vector2& stick = sticks_[e.caxis.which];
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick.x = Stick(e.caxis.value);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick.y = Stick(e.caxis.value);
      // SDL's stick y grows downwards.
      input.SetPadStick(PadOf(e.caxis.which, input), {stick.x, -stick.y});
      return WindowRequest::None;
    }
    default:
      return WindowRequest::None;
  }
}

// Connects a pad on its first event of whatever kind. The identity is its GUID plus the serial, if
// it has one, or plain "pad" when SDL has no open controller for the id.
int SdlInput::PadOf(int device, InputState& input) {
  if (const int pad = input.PadNumber(device); pad != 0) return pad;
  std::string identity = "pad";
  if (SDL_GameController* controller = SDL_GameControllerFromInstanceID(device)) {
    char guid[33] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(SDL_GameControllerGetJoystick(controller)), guid,
                              sizeof guid);
    identity = guid;
    if (const char* serial = SDL_GameControllerGetSerial(controller)) identity += serial;
  }
  return input.ConnectPad(device, identity);
}

void SdlInput::PadButton(int device, int button, bool down, InputState& input) {
  Key(InputState::PadKey(PadOf(device, input), PadKeyName(button)), down, input);
  // Unlike the key above, these buttons carry no pad number, so every pad triggers the same ones.
  if (button == SDL_CONTROLLER_BUTTON_A) input.QueueButton("Jump", down);
  if (button == SDL_CONTROLLER_BUTTON_B) input.QueueButton("Fire2", down);
}

void SdlInput::EndEvents(InputState& input) {
  // Whether one of the keyboard's `keys` or any pad's D-pad `direction` (" left" ...) is held.
  auto held = [this](std::initializer_list<const char*> keys, std::string_view direction) {
    for (const char* key : keys) {
      if (held_.count(key) > 0) return 1.0f;
    }
    for (const std::string& key : held_) {
      if (key.starts_with("pad") && InputState::IsPadKey(key) && key.ends_with(direction)) {
        return 1.0f;
      }
    }
    return 0.0f;
  };
  Vector2 sticks{0, 0};
  // All pads steer together. The clamps below limit the total: "d" held with a stick at 0.375
  // gives 1.375, set as 1.
  for (const auto& [device, stick] : sticks_) sticks += stick;
  const float horizontal = held({"right", "d"}, " right") - held({"left", "a"}, " left") + sticks.x;
  // SDL's stick y grows downwards; the game's Vertical grows upwards.
  const float vertical = held({"up", "w"}, " up") - held({"down", "s"}, " down") - sticks.y;
  input.SetAxis("Horizontal", std::clamp(horizontal, -1.0f, 1.0f));
  input.SetAxis("Vertical", std::clamp(vertical, -1.0f, 1.0f));
  // Not clamped, unlike the movement axes; a frame without motion sets 0.
  input.SetAxis("Mouse X", mouseDelta_.x * kMouseAxisScale);
  input.SetAxis("Mouse Y", mouseDelta_.y * kMouseAxisScale);
}

}  // namespace rb
