#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace rb {

class TypeRegistry;

/// Activates btn (the object tagged "Rage" when unset) whenever this behaviour becomes active.
class onenable : public Behaviour {
 public:
  /// Registers the class and its fields.
  static void Register(TypeRegistry& registry);
  /// Activates btn, looked up by the tag "Rage" when unset.
  void OnEnable() override;

  /// The object to activate.
  Ref<GameObject> btn;
};

}  // namespace rb
