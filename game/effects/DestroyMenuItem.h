#pragma once
#include "core/Behaviour.h"
#include "core/Ref.h"

namespace rb {

class TypeRegistry;

/// Destroys MenuPanel3D when this behaviour is switched off.
class DestroyMenuItem : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);
  void OnDisable() override;

  Ref<GameObject> MenuPanel3D;
};

}  // namespace rb
