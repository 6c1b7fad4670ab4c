#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace rb {

class TypeRegistry;

/// Activates btnn when its object is created.
class setActive : public Behaviour {
 public:
  /// Registers the class and its fields.
  static void Register(TypeRegistry& registry);
  /// Logs "haha" and activates btnn.
  void Awake() override;

  /// The object to activate.
  Ref<GameObject> btnn;
};

}  // namespace rb
