#pragma once
#include "engine/core/Behaviour.h"

namespace rb {

class TypeRegistry;

/// Detaches its object from its parent, keeping the world placement, whenever it becomes active.
class ParentNull : public Behaviour {
 public:
  /// Registers the class.
  static void Register(TypeRegistry& registry);
  /// Detaches the object, keeping its world placement.
  void OnEnable() override;
};

}  // namespace rb
