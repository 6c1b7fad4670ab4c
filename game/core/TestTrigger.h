#pragma once
#include "engine/core/Behaviour.h"

namespace rb {

class TypeRegistry;

/// Raises the "Test" event whenever the space key goes down.
class TestTrigger : public Behaviour {
 public:
  /// Registers the class.
  static void Register(TypeRegistry& registry);
  /// Raises "Test" on the frame the space key goes down.
  void Update() override;
};

}  // namespace rb
