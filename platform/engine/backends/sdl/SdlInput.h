#pragma once
#include <SDL2/SDL.h>
#include <map>
#include <set>
#include <string>

#include "engine/core/MathTypes.h"

#include "engine/render/Viewport.h"

namespace rb {

class InputState;

/// What a window event asks of the application, besides input. Losing the focus (another window
/// was clicked) is not going away: only a minimised or hidden window is out of the player's sight.
enum class WindowRequest {
  None,
  Quit,
  ToggleFullscreen,
  FocusGained,
  FocusLost,
  Hidden,  ///< minimised or hidden
  Shown,   ///< restored, maximised or shown again
};

/// Turns SDL keyboard, mouse and gamepad events into the engine's input:
/// - keys by their lower-case SDL names ("space", "return", "left", "a");
/// - buttons "Jump" (space, gamepad A) and "Fire2" (right mouse, gamepad B); the menus' buttons
///   ("Submit", "Cancel", "Up" ...) come from keys bound to them (InputState::BindButton);
/// - every gamepad button as a key of its own: "pad a", "pad b", "pad x", "pad y", "pad start",
///   "pad back", "pad leftshoulder", "pad rightshoulder", the D-pad "pad up" / "pad down" /
///   "pad left" / "pad right"; the left stick leaning past half way holds "stick up" /
///   "stick down" / "stick left" / "stick right"; each with the pad's number ("pad2 a"), which
///   the engine's input gives each pad plugged in (its model and serial tell a pad plugged in
///   again);
/// - axes "Horizontal" and "Vertical" from the arrows, WASD and the left stick, and "Mouse X" /
///   "Mouse Y" from the pointer's movement during the frame (reference pixels × 0.1);
/// - the pointer in 1280×720 reference pixels with the origin at the bottom-left.
/// F11 and Alt+Enter ask for a fullscreen switch.
class SdlInput {
 public:
  /// Opens SDL's game controller support and every pad already plugged in.
  SdlInput();
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  /// Starts a frame's event batch (clears the mouse movement).
  void BeginEvents();
  /// Feeds one event; `window` gives pixel sizes, `viewport` the 16:9 drawing area.
  WindowRequest Handle(const SDL_Event& event, SDL_Window* window, const Viewport& viewport,
                       InputState& input);
  /// Ends the batch: sets the movement axes from the held keys, stick and mouse.
  void EndEvents(InputState& input);

 private:
  void Key(const std::string& name, bool down, InputState& input);
  void PadButton(int device, int button, bool down, InputState& input);
  /// The number of the pad an event came from; a pad not yet reported plugged in is now.
  static int PadOf(int device, InputState& input);

  std::set<std::string> held_;
  std::map<int, Vector2> sticks_;  // left stick by device id (SDL's y grows downwards)
  Vector2 mouseDelta_{0, 0};
  bool controllerReady_ = false;
};

}  // namespace rb
