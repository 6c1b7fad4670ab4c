#pragma once
#include "core/Behaviour.h"

namespace rb {

class TypeRegistry;

/// Listens to the "Test" event while its object is active.
class TestListener : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);
  void OnEnable() override;
  void OnDisable() override;
  void SomeFunction();
};

}  // namespace rb
