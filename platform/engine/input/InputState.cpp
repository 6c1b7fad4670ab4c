#include "engine/input/InputState.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace rb {

std::string InputState::Normalize(std::string_view key) {
  std::string s(key);
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool InputState::KeyNameLess::operator()(std::string_view a, std::string_view b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) <
           std::tolower(static_cast<unsigned char>(y));
  });
}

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

void InputState::QueueKey(std::string_view key, bool down) {
  keys_.queue.push_back({Normalize(key), down});
}
void InputState::QueueButton(std::string_view b, bool down) {
  buttons_.queue.push_back({std::string(b), down});
}
void InputState::QueuePointerButton(int button, bool down) {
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

void InputState::BindButton(std::string_view button, std::vector<std::string> keys) {
  for (std::string& key : keys) key = Normalize(key);
  auto it = bound_.find(button);
  if (it == bound_.end()) it = bound_.emplace(std::string(button), BoundButton{}).first;
  if (!it->second.holding.empty()) buttons_.queue.push_back({it->first, false});
  it->second.holding.clear();
  it->second.keys = std::move(keys);
}

void InputState::HoldBoundButtons(const std::string& key, bool down) {
  if (down) {
    const bool pad = key.starts_with("pad ") || key.starts_with("stick ");
    lastDevice_ = pad ? InputDevice::Gamepad : InputDevice::Keyboard;
  }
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
  for (const auto& change : keys_.queue) HoldBoundButtons(change.name, change.down);
  keys_.Apply();
  buttons_.Apply();
  pointerButtons_.Apply();
}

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
std::string_view InputState::FirstKeyDown() const {
  return keys_.down.empty() ? std::string_view() : std::string_view(*keys_.down.begin());
}
float InputState::GetAxis(std::string_view axis) const {
  auto it = axes_.find(axis);
  return it == axes_.end() ? 0.0f : it->second;
}

namespace {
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
void Input::BindButton(std::string_view button, std::vector<std::string> keys) {
  Current().BindButton(button, std::move(keys));
}
void Input::SetCursorLocked(bool locked) { Current().cursorLocked = locked; }
void Input::SetCursorVisible(bool visible) { Current().cursorVisible = visible; }

}  // namespace rb
