#pragma once
#include "core/Behaviour.h"

namespace rb {

class TypeRegistry;

/// Detaches its object from its parent, keeping the world placement, when it starts.
class parent : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);
  void Start() override;
};

}  // namespace rb
