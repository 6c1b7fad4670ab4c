#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MathTypes.h"

namespace rb {

/// The device the player used last: the keyboard (or the pointer) or a gamepad.
enum class InputDevice { Keyboard, Gamepad };

/// Keys, buttons, axes and the pointer for one frame. Devices (the window, the scenario runner)
/// queue changes at any time; BeginFrame applies them and computes this frame's down/up edges.
/// Key names are lower case ("space", "return", "a"; a gamepad's as "pad a", "stick up"); button
/// names are the game's ("Submit", "Cancel", "Up"); axis names are as the game uses them
/// ("Horizontal", "Vertical", "Mouse X", "Mouse Y").
///
/// A button is held while any key bound to it (BindButton) is held, or while queued down itself.
class InputState {
 public:
  /// Installs the running engine's input, which the Input facade reads (null when it stops).
  static void SetCurrent(InputState* state);

  void QueueKey(std::string_view key, bool down);
  void QueueButton(std::string_view button, bool down);
  /// Pointer button 0 is the primary one.
  void QueuePointerButton(int button, bool down);
  /// Sets an axis; it keeps the value until set again.
  void SetAxis(std::string_view axis, float value);
  /// Pointer position in reference pixels (1280×720, origin bottom left).
  void SetPointer(Vector2 position) { pointer_ = position; }

  /// From the next frame on, `button` is held while one of `keys` is held; replaces the keys
  /// bound to it before. A button held through its old keys is let go, and a new key already
  /// held counts from its next press (the key that chose a new binding does not press it).
  void BindButton(std::string_view button, std::vector<std::string> keys);

  /// Applies queued changes and computes the edges for the new frame.
  void BeginFrame();
  /// Uses up this frame's presses and releases: whatever reads the input later in the frame sees
  /// none (something drawn above the game, such as a full-screen ad, took them). Held keys and
  /// buttons stay held, so a press that goes on is no new press next frame either.
  void ConsumeEdges();

  bool GetKey(std::string_view key) const;
  bool GetKeyDown(std::string_view key) const;
  bool GetKeyUp(std::string_view key) const;
  bool GetButton(std::string_view button) const;
  bool GetButtonDown(std::string_view button) const;
  bool GetButtonUp(std::string_view button) const;
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  float GetAxis(std::string_view axis) const;
  Vector2 pointer() const { return pointer_; }
  /// A key that went down this frame (the first by name), or empty.
  std::string_view FirstKeyDown() const;
  /// The device of the last key or pointer button pressed (the keyboard before any).
  InputDevice lastDevice() const { return lastDevice_; }

  /// Cursor lock and visibility, as the game asked; the window applies them.
  bool cursorLocked = false;
  bool cursorVisible = true;

 private:
  /// Orders key names ignoring ASCII case, so that a lookup needs no lower-case copy (the stored
  /// names are lower case).
  struct KeyNameLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
  };
  /// The held keys (or buttons) and this frame's edges; lookups take the name as it is given.
  template <class Name, class Less>
  struct Channel {
    struct Change {
      Name name;
      bool down;
    };
    std::vector<Change> queue;
    std::set<Name, Less> held, down, up;
    void Apply();
  };
  static std::string Normalize(std::string_view key);
  // Presses or lets go of the buttons bound to `key`.
  void HoldBoundButtons(const std::string& key, bool down);

  /// Per button: its bound keys and those of them holding it now.
  struct BoundButton {
    std::vector<std::string> keys;
    std::set<std::string, std::less<>> holding;
  };
  std::map<std::string, BoundButton, std::less<>> bound_;
  InputDevice lastDevice_ = InputDevice::Keyboard;

  Channel<std::string, KeyNameLess> keys_;
  Channel<std::string, std::less<>> buttons_;
  Channel<int, std::less<>> pointerButtons_;
  std::map<std::string, float, std::less<>> axes_;
  Vector2 pointer_{0, 0};
};

/// The running engine's input, for behaviours.
class Input {
 public:
  static bool GetKey(std::string_view key);
  static bool GetKeyDown(std::string_view key);
  static bool GetKeyUp(std::string_view key);
  static bool GetButton(std::string_view button);
  static bool GetButtonDown(std::string_view button);
  static bool GetButtonUp(std::string_view button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static float GetAxis(std::string_view axis);
  static Vector2 mousePosition();
  static std::string_view FirstKeyDown();
  static InputDevice lastDevice();
  static void BindButton(std::string_view button, std::vector<std::string> keys);
  static void SetCursorLocked(bool locked);
  static void SetCursorVisible(bool visible);
};

}  // namespace rb
