/*
 * Turns queued input changes into per-frame state: what is held, what went down and what came up.
 * Queue calls only append, and BeginFrame makes the changes visible to the getters, first
 * translating key changes into changes of the buttons bound to them. Pad inputs travel under two
 * names, the pad's own ("pad2 a") and one shared by the pads ("pad a"), so a caller can ask about
 * one pad or any. Axis values skip the queue and show at once. The static Input functions forward
 * to the instance last given to SetCurrent.
 */
#include "engine/input/InputState.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>

#include "engine/core/Log.h"

namespace rb {

// Lower-cases the name. Pad splitting and button bindings compare the result exactly, so queued
// and bound keys must both pass through here.
std::string InputState::Normalize(std::string_view key) {
  std::string s(key);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Equality that ignores case and must agree with the ordering below. The sizes are compared first,
// as std::equal would otherwise read past the end of a shorter `b`.
bool InputState::KeyNameLess::Equal(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool InputState::KeyNameLess::operator()(std::string_view a, std::string_view b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) <
           std::tolower(static_cast<unsigned char>(y));
  });
}

// Replays the queued changes in order onto `held`, which lasts across frames, while `down` and
// `up` describe this frame alone. A repeated press of something held, or a release of something
// not held, gives no edge. With nothing held, the queue down, up leaves the name in both `down`
// and `up` but not in `held`.
template <class Name, class Less>
void InputState::Channel<Name, Less>::Apply() {
  down.clear();
  up.clear();
  // A press and release queued within one frame still reports both edges.
  for (const Change& c : queue) {
    if (c.down) {
      if (!held.count(c.name)) down.insert(c.name);
      held.insert(c.name);
    } else {
      if (held.count(c.name)) up.insert(c.name);
      held.erase(c.name);
    }
  }
  queue.clear();
}

// Reads the pad number out of a key and returns 0 when it is not a pad key. "pad2 a" gives 2 with
// prefixEnd 3 and nameStart 4; "stick left" has no number, so it gives 1 with both at 5.
// "padlock", "pad " and "pad0 a" all give 0. The two positions mean something only when the result
// is not 0.
int InputState::PadKeyNumber(std::string_view key, size_t& prefixEnd, size_t& nameStart) {
  const auto startsWith = [key](std::string_view prefix) {
    return key.size() >= prefix.size() && KeyNameLess::Equal(key.substr(0, prefix.size()), prefix);
  };
  for (std::string_view prefix : {std::string_view("pad"), std::string_view("stick")}) {
    if (!startsWith(prefix)) continue;
    size_t at = prefix.size();
    int pad = 0;
    // At most three digits: a number no real set of pads reaches, and no overflow.
    while (at < key.size() && key[at] >= '0' && key[at] <= '9' && at - prefix.size() < 4) {
      pad = pad * 10 + (key[at] - '0');
      ++at;
    }
    const size_t digits = at - prefix.size();
    // The loop reads up to four digits so that a fourth is noticed here and the key refused. A
    // space and at least one character after it are required too.
    if (digits > 3 || at + 1 >= key.size() || key[at] != ' ') return 0;
    if (digits == 0) pad = 1;
    prefixEnd = prefix.size();
    nameStart = at;
    return pad;
  }
  return 0;
}

// Splits "pad2 a" into pad 2 and the shared name "pad a"; a name without a number counts as pad 1.
// On false the outputs are left untouched.
bool InputState::SplitPadKey(std::string_view key, int& pad, std::string& input) {
  size_t prefixEnd = 0, nameStart = 0;
  const int number = PadKeyNumber(key, prefixEnd, nameStart);
  if (number == 0) return false;
  pad = number;
  input = std::string(key.substr(0, prefixEnd)) + std::string(key.substr(nameStart));
  return true;
}

// The reverse of SplitPadKey: 2 and "pad a" make "pad2 a". The input must carry no number of its
// own, since the digits go right before the space; without a space it comes back unchanged.
std::string InputState::PadKey(int pad, std::string_view input) {
  const size_t space = input.find(' ');
  if (space == std::string_view::npos) return std::string(input);
  return std::string(input.substr(0, space)) + std::to_string(pad) +
         std::string(input.substr(space));
}

bool InputState::IsPadKey(std::string_view key) {
  size_t prefixEnd = 0, nameStart = 0;
  return PadKeyNumber(key, prefixEnd, nameStart) != 0;
}

// The returned reference is to a shared buffer, so the next call overwrites it, even on a const
// object.
const std::string& InputState::PadKeyName(int pad, std::string_view input) const {
  // The same name PadKey makes, in a buffer that keeps its room.
  const size_t space = input.find(' ');
  padKeyBuffer_.assign(input.substr(0, space));
  if (space != std::string_view::npos) {
    // Room for the longest 32-bit int, "-2147483648", and its terminator.
    char digits[12];
    const int n = std::snprintf(digits, sizeof digits, "%d", pad);
    padKeyBuffer_.append(digits, static_cast<size_t>(std::max(n, 0)));
    padKeyBuffer_.append(input.substr(space));
  }
  return padKeyBuffer_;
}

bool InputState::GetPadKey(int pad, std::string_view input) const {
  return keys_.held.contains(std::string_view(PadKeyName(pad, input)));
}

bool InputState::GetPadKeyDown(int pad, std::string_view input) const {
  return keys_.down.contains(std::string_view(PadKeyName(pad, input)));
}

// A pad key without a number is queued as pad 1's, so it goes through the same bookkeeping as a
// numbered one.
void InputState::QueueKey(std::string_view key, bool down) {
  std::string name = Normalize(key);
  int pad = 0;
  std::string input;
  if (SplitPadKey(name, pad, input)) {
    QueuePadKey(pad, input, down);
    return;
  }
  keys_.queue.push_back({std::move(name), down});
}

bool InputState::AnyPadHolds(const std::string& input) const {
  return std::any_of(padHeld_.begin(), padHeld_.end(),
                     [&input](const auto& held) { return held.second == input; });
}

// Queues the pad's own key, and the shared key only when the first pad presses it or the last lets
// go. If pads 1 and 2 both press "pad a", the queue gets "pad1 a", "pad a", then "pad2 a";
// releasing pad 1 adds only the release of "pad1 a". padHeld_ follows the queued state, ahead of
// what the getters show.
void InputState::QueuePadKey(int pad, const std::string& input, bool down) {
  const std::pair<int, std::string> entry{pad, input};
  // Drops repeats, which lets SetPadStick report all four directions on every call.
  if (padHeld_.contains(entry) == down) return;
  const bool anyBefore = AnyPadHolds(input);
  if (down) {
    padHeld_.insert(entry);
  } else {
    padHeld_.erase(entry);
  }
  keys_.queue.push_back({PadKey(pad, input), down});
  if (AnyPadHolds(input) != anyBefore) keys_.queue.push_back({input, down});
}

void InputState::SetPadStick(int pad, Vector2 stick) {
  // How far the stick leans before it holds a direction.
  constexpr float kThreshold = 0.5f;
  // The comparisons are strict, so a lean of exactly 0.5 holds nothing. A diagonal can hold two
  // directions: (-0.7, 0.8) holds left and up.
  QueuePadKey(pad, "stick left", stick.x < -kThreshold);
  QueuePadKey(pad, "stick right", stick.x > kThreshold);
  QueuePadKey(pad, "stick down", stick.y < -kThreshold);
  QueuePadKey(pad, "stick up", stick.y > kThreshold);
}

int InputState::ConnectPad(int device, const std::string& identity) {
  // A device that already has a number keeps it, and no second change is announced.
  if (const int known = pads_.NumberOf(device); known != 0) return known;
  const int pad = pads_.Connect(device, identity);
  Log::Info("input", "pad {} plugged in ({})", pad, identity);
  pendingPadChanges_.push_back({pad, true});
  return pad;
}

int InputState::DisconnectPad(int device) {
  const int pad = pads_.Disconnect(device);
  if (pad == 0) return 0;
  // Copied out first, because QueuePadKey erases from padHeld_ and would break the loop over it.
  // The releases keep the pad's keys from staying held after it is gone.
  std::vector<std::string> held;
  for (const auto& [heldPad, input] : padHeld_) {
    if (heldPad == pad) held.push_back(input);
  }
  for (const std::string& input : held) QueuePadKey(pad, input, false);
  Log::Info("input", "pad {} unplugged", pad);
  pendingPadChanges_.push_back({pad, false});
  return pad;
}
void InputState::QueueButton(std::string_view b, bool down) {
  buttons_.queue.push_back({std::string(b), down});
}
void InputState::QueuePointerButton(int button, bool down) {
  // Set as soon as the press is queued, whereas for keys it changes in BeginFrame.
  if (down) lastDevice_ = InputDevice::Keyboard;
  pointerButtons_.queue.push_back({button, down});
}
void InputState::SetAxis(std::string_view axis, float value) {
  if (auto it = axes_.find(axis); it != axes_.end()) {
    it->second = value;
  } else {
    axes_.emplace(std::string(axis), value);
  }
}

// Replaces the button's earlier keys. A key that is already down does not hold the new binding
// until another press of it is queued.
void InputState::BindButton(std::string_view button, std::vector<std::string> keys) {
  for (std::string& key : keys) key = Normalize(key);
  auto it = bound_.find(button);
  if (it == bound_.end()) it = bound_.emplace(std::string(button), BoundButton{}).first;
  // The old keys can no longer release the button once `holding` is cleared, so its release is
  // queued here.
  if (!it->second.holding.empty()) buttons_.queue.push_back({it->first, false});
  it->second.holding.clear();
  it->second.keys = std::move(keys);
}

// A button is held while at least one of its keys is, and only the first press and last release
// are queued. With "space" and "pad a" bound, pressing both and releasing "space" leaves it held
// until "pad a" comes up too.
void InputState::HoldBoundButtons(const std::string& key, bool down) {
  if (down) lastDevice_ = IsPadKey(key) ? InputDevice::Gamepad : InputDevice::Keyboard;
  for (auto& [button, binding] : bound_) {
    if (std::find(binding.keys.begin(), binding.keys.end(), key) == binding.keys.end()) continue;
    const bool wasHeld = !binding.holding.empty();
    if (down) {
      binding.holding.insert(key);
    } else {
      binding.holding.erase(key);
    }
    if (wasHeld != !binding.holding.empty()) buttons_.queue.push_back({button, down});
  }
}

void InputState::BeginFrame() {
  // The changes gathered since the last frame become the visible ones, and last frame's are thrown
  // away.
  padChanges_.swap(pendingPadChanges_);
  pendingPadChanges_.clear();
  // Must run before keys_.Apply, which empties this queue, and before buttons_.Apply, so that a
  // bound button changes in the same frame as its key.
  for (const auto& change : keys_.queue) HoldBoundButtons(change.name, change.down);
  keys_.Apply();
  buttons_.Apply();
  pointerButtons_.Apply();
}

// Clears the edges but leaves held state and queued changes alone: GetKeyDown turns false while
// GetKey can stay true.
void InputState::ConsumeEdges() {
  for (auto* edges : {&keys_.down, &keys_.up}) edges->clear();
  for (auto* edges : {&buttons_.down, &buttons_.up}) edges->clear();
  for (auto* edges : {&pointerButtons_.down, &pointerButtons_.up}) edges->clear();
}

bool InputState::GetKey(std::string_view k) const { return keys_.held.contains(k); }
bool InputState::GetKeyDown(std::string_view k) const { return keys_.down.contains(k); }
bool InputState::GetKeyUp(std::string_view k) const { return keys_.up.contains(k); }
bool InputState::GetButton(std::string_view b) const { return buttons_.held.contains(b); }
bool InputState::GetButtonDown(std::string_view b) const { return buttons_.down.contains(b); }
bool InputState::GetButtonUp(std::string_view b) const { return buttons_.up.contains(b); }
bool InputState::GetMouseButton(int b) const { return pointerButtons_.held.contains(b); }
bool InputState::GetMouseButtonDown(int b) const { return pointerButtons_.down.contains(b); }
bool InputState::GetMouseButtonUp(int b) const { return pointerButtons_.up.contains(b); }
// The view points into the set of pressed keys, so it lasts only until the edges are next cleared;
// copy it to keep it. The result is empty when a second pad presses an input another pad already
// holds, as only its own numbered key goes down.
std::string_view InputState::FirstKeyDown() const {
  for (const std::string& key : keys_.down) {
    size_t prefixEnd = 0, nameStart = 0;
    // A pad's own key goes down with the key of any pad, which names the input.
    if (PadKeyNumber(key, prefixEnd, nameStart) != 0 && nameStart != prefixEnd) continue;
    return key;
  }
  return {};
}
// An axis that was never set reads as 0.
float InputState::GetAxis(std::string_view axis) const {
  auto it = axes_.find(axis);
  return it == axes_.end() ? 0.0f : it->second;
}

namespace {
// Not owned: whoever sets it must clear or replace it before the state is destroyed. While it is
// null, the Input functions throw std::logic_error.
InputState* current = nullptr;
InputState& Current() {
  if (!current) throw std::logic_error("no Engine is running");
  return *current;
}
}  // namespace

void InputState::SetCurrent(InputState* state) { current = state; }

bool Input::GetKey(std::string_view k) { return Current().GetKey(k); }
bool Input::GetKeyDown(std::string_view k) { return Current().GetKeyDown(k); }
bool Input::GetKeyUp(std::string_view k) { return Current().GetKeyUp(k); }
bool Input::GetPadKey(int pad, std::string_view input) { return Current().GetPadKey(pad, input); }
bool Input::GetPadKeyDown(int pad, std::string_view input) {
  return Current().GetPadKeyDown(pad, input);
}
bool Input::GetButton(std::string_view b) { return Current().GetButton(b); }
bool Input::GetButtonDown(std::string_view b) { return Current().GetButtonDown(b); }
bool Input::GetButtonUp(std::string_view b) { return Current().GetButtonUp(b); }
bool Input::GetMouseButton(int b) { return Current().GetMouseButton(b); }
bool Input::GetMouseButtonDown(int b) { return Current().GetMouseButtonDown(b); }
bool Input::GetMouseButtonUp(int b) { return Current().GetMouseButtonUp(b); }
float Input::GetAxis(std::string_view a) { return Current().GetAxis(a); }
Vector2 Input::mousePosition() { return Current().pointer(); }
std::string_view Input::FirstKeyDown() { return Current().FirstKeyDown(); }
InputDevice Input::lastDevice() { return Current().lastDevice(); }
bool Input::IsPadConnected(int pad) { return Current().IsPadConnected(pad); }
const std::vector<PadChange>& Input::padChanges() { return Current().padChanges(); }
void Input::BindButton(std::string_view button, std::vector<std::string> keys) {
  Current().BindButton(button, std::move(keys));
}
void Input::SetCursorLocked(bool locked) { Current().cursorLocked = locked; }
void Input::SetCursorVisible(bool visible) { Current().cursorVisible = visible; }

}  // namespace rb
