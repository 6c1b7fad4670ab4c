#pragma once
#include "core/Behaviour.h"

namespace rb {

class TypeRegistry;

/// Raises the "Test" event whenever the space key goes down.
class TestTrigger : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);
  void Update() override;
};

}  // namespace rb
