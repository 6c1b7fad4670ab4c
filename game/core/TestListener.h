#pragma once
#include "engine/core/Behaviour.h"

namespace rb {

class TypeRegistry;

/// Listens to the "Test" event while its object is active.
class TestListener : public Behaviour {
 public:
  /// Registers the class and SomeFunction as an action.
  static void Register(TypeRegistry& registry);
  /// Subscribes SomeFunction to "Test".
  void OnEnable() override;
  /// Unsubscribes SomeFunction from "Test".
  void OnDisable() override;
  /// Logs that it has been called.
  void SomeFunction();
};

}  // namespace rb
