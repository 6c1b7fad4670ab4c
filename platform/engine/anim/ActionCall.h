#pragma once
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace rb {

class Behaviour;
class GameObject;

/// Calling a registered action by name on an object's behaviours, as animation events do.
class ActionCall {
 public:
  using Receivers = std::vector<std::pair<Ref<Behaviour>, const ActionInfo*>>;

  /// Gathers into `out` (emptied first) the behaviours of `object` whose type has `action`
  /// taking `arg` (an int also reaches a float action). Gathered before any call, since a
  /// handler may add or remove components or destroy the object.
  static void Gather(const GameObject& object, std::string_view action, const ActionArg& arg,
                     Receivers& out);
  /// Calls `action` on `receiver` with `arg` (an int made a float for a float action).
  static void Call(Behaviour& receiver, const ActionInfo& action, const ActionArg& arg);
};

}  // namespace rb
