#pragma once
#include "engine/core/Behaviour.h"

namespace rb {

class TypeRegistry;

/// Detaches its object from its parent, keeping the world placement, when it starts.
class parent : public Behaviour {
 public:
  /// Registers the class.
  static void Register(TypeRegistry& registry);
  /// Detaches the object, keeping its world placement.
  void Start() override;
};

}  // namespace rb
