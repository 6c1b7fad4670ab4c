#pragma once
#include "core/Behaviour.h"
#include "core/Ref.h"

namespace rb {

class TypeRegistry;

/// Activates btn (the object tagged "Rage" when unset) whenever this behaviour becomes active.
class onenable : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);
  void OnEnable() override;

  Ref<GameObject> btn;
};

}  // namespace rb
