#pragma once
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace rb {

/// One action call configured in a scene: call `action` of the `type` component on `target`,
/// with the fixed `arg`, or with the value the event carries when `dynamic` (a toggle passes
/// whether it is on).
struct PersistentCall {
  Ref<GameObject> target;
  const TypeInfo* type = nullptr;
  const ActionInfo* action = nullptr;
  ActionArg arg;
  bool dynamic = false;
};

/// A list of actions to call: those configured in the scene, then those added by code.
/// Buttons' click lists and behaviours' events are event lists.
class EventList {
 public:
  /// Adds a listener from code.
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  /// Removes every listener added by code; the scene's calls stay.
  void RemoveAllListeners() { listeners_.clear(); }
  /// Number of listeners added by code.
  size_t listenerCount() const { return listeners_.size(); }
  /// Calls the scene's actions in order, then the code's listeners in order.
  void Invoke() const { Invoke(ActionArg{}); }
  /// The same for an event that carries `value`: dynamic calls receive it.
  void Invoke(const ActionArg& value) const;

  /// The calls configured in the scene.
  std::vector<PersistentCall> persistentCalls;

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace rb
