#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace rb {

class TypeRegistry;

/// Destroys MenuPanel3D when this behaviour is switched off.
class DestroyMenuItem : public Behaviour {
 public:
  /// Registers the class and its fields.
  static void Register(TypeRegistry& registry);
  /// Destroys MenuPanel3D.
  void OnDisable() override;

  /// The object to destroy.
  Ref<GameObject> MenuPanel3D;
};

}  // namespace rb
