#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/MathTypes.h"

#include "engine/input/PadSlots.h"

namespace rb {

/// The device the player used last: the keyboard (or the pointer) or a gamepad.
enum class InputDevice { Keyboard, Gamepad };

/// A gamepad plugged in or out, by its number (PadSlots).
struct PadChange {
  int pad = 0;
  bool connected = false;
};

/// Keys, buttons, axes and the pointer for one frame. Devices (the window, the scenario runner)
/// queue changes at any time; BeginFrame applies them and computes this frame's down/up edges.
/// Key names are lower case ("space", "return", "a"; a gamepad's as "pad a", "stick up"); button
/// names are the game's ("Submit", "Cancel", "Up"); axis names are as the game uses them
/// ("Horizontal", "Vertical", "Mouse X", "Mouse Y").
///
/// A button is held while any key bound to it (BindButton) is held, or while queued down itself.
///
/// Gamepads are numbered in the order they were plugged in (PadSlots). Each pad's keys carry its
/// number ("pad2 a", "stick2 left"); the same key without a number ("pad a", "stick left") is held
/// while any pad holds it, which is what the menus bind. Queueing a pad key without a number is
/// pad 1's.
class InputState {
 public:
  /// Installs the running engine's input, which the Input facade reads (null when it stops).
  static void SetCurrent(InputState* state);

  void QueueKey(std::string_view key, bool down);
  /// A gamepad was plugged in: `device` is the backend's id of it, `identity` what stays the same
  /// when it is plugged in again. Returns its number; the frame after this one reports the change.
  int ConnectPad(int device, const std::string& identity);
  /// The gamepad was unplugged: everything it held is let go. Returns the number it had (0 for a
  /// device not plugged in, which changes nothing).
  int DisconnectPad(int device);
  /// The number of a plugged-in device, or 0.
  int PadNumber(int device) const { return pads_.NumberOf(device); }
  bool IsPadConnected(int pad) const { return pads_.IsConnected(pad); }
  /// Pads plugged in or out before this frame, in order.
  const std::vector<PadChange>& padChanges() const { return padChanges_; }
  /// Pad `pad`'s own key for a pad input: "pad a" → "pad2 a", "stick left" → "stick2 left".
  static std::string PadKey(int pad, std::string_view input);
  /// Whether `key` is a gamepad's ("pad a", "pad2 a", "stick left" ...).
  static bool IsPadKey(std::string_view key);
  /// Splits a lower-case pad key into its pad's number (1 when it has none) and the input
  /// without a number ("pad2 a" → 2, "pad a"); false for any other key.
  static bool SplitPadKey(std::string_view key, int& pad, std::string& input);
  /// Pad `pad`'s left stick is at `stick` (each axis -1 to 1, y up): leaning past half way it
  /// holds "stick up" / "stick down" / "stick left" / "stick right" (of that pad).
  void SetPadStick(int pad, Vector2 stick);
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
  /// GetKey / GetKeyDown of pad `pad`'s own key for `input` ("pad a" of pad 2: "pad2 a"), built
  /// in a buffer kept for it, so asking every frame allocates nothing.
  bool GetPadKey(int pad, std::string_view input) const;
  bool GetPadKeyDown(int pad, std::string_view input) const;
  bool GetKeyUp(std::string_view key) const;
  bool GetButton(std::string_view button) const;
  bool GetButtonDown(std::string_view button) const;
  bool GetButtonUp(std::string_view button) const;
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  float GetAxis(std::string_view axis) const;
  Vector2 pointer() const { return pointer_; }
  /// A key that went down this frame (the first by name; a pad's by its name without a number,
  /// so a press of a button another pad holds already is none), or empty.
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
    static bool Equal(std::string_view a, std::string_view b);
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
  /// The pad number a pad key carries (1 without one) and where its input's name starts after the
  /// prefix ("pad", "stick"); 0 for any other key. Ignores case and allocates nothing.
  static int PadKeyNumber(std::string_view key, size_t& prefixEnd, size_t& nameStart);
  const std::string& PadKeyName(int pad, std::string_view input) const;
  // Queues pad `pad`'s key and, when that changes whether any pad holds it, the key of any pad.
  void QueuePadKey(int pad, const std::string& input, bool down);
  bool AnyPadHolds(const std::string& input) const;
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
  PadSlots pads_;
  std::set<std::pair<int, std::string>> padHeld_;  // (pad, input) held as queued
  std::vector<PadChange> padChanges_, pendingPadChanges_;
  mutable std::string padKeyBuffer_;  // GetPadKey's name
};

/// The running engine's input, for behaviours.
class Input {
 public:
  static bool GetKey(std::string_view key);
  static bool GetKeyDown(std::string_view key);
  static bool GetKeyUp(std::string_view key);
  static bool GetPadKey(int pad, std::string_view input);
  static bool GetPadKeyDown(int pad, std::string_view input);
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
  static bool IsPadConnected(int pad);
  static const std::vector<PadChange>& padChanges();
  static void BindButton(std::string_view button, std::vector<std::string> keys);
  static void SetCursorLocked(bool locked);
  static void SetCursorVisible(bool visible);
};

}  // namespace rb
