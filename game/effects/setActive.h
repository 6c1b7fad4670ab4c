#pragma once
#include "core/Behaviour.h"
#include "core/Ref.h"

namespace rb {

class TypeRegistry;

/// Activates btnn when its object is created.
class setActive : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);
  void Awake() override;

  Ref<GameObject> btnn;
};

}  // namespace rb
