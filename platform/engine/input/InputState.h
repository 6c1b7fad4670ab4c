#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MathTypes.h"

namespace rb {

/// Keys, buttons, axes and the pointer for one frame. Devices (the window, the scenario runner)
/// queue changes at any time; BeginFrame applies them and computes this frame's down/up edges.
/// Key and button names are lower case ("space", "return", "a"); axis names are as the game
/// uses them ("Horizontal", "Vertical", "Mouse X", "Mouse Y").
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

  /// Applies queued changes and computes the edges for the new frame.
  void BeginFrame();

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
  static void SetCursorLocked(bool locked);
  static void SetCursorVisible(bool visible);
};

}  // namespace rb
