#pragma once
#include "engine/core/Behaviour.h"

namespace rb {

class TypeRegistry;

/// Destroys its own object destroyTime seconds after it starts.
class DestroyScript : public Behaviour {
 public:
  /// Registers the class and its fields.
  static void Register(TypeRegistry& registry);
  /// Schedules the destruction of its own object.
  void Start() override;

  /// Seconds until the object destroys itself.
  float destroyTime = 0.5f;
};

}  // namespace rb
