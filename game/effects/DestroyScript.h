#pragma once
#include "core/Behaviour.h"

namespace rb {

class TypeRegistry;

/// Destroys its own object destroyTime seconds after it starts.
class DestroyScript : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);
  void Start() override;

  float destroyTime = 0.5f;
};

}  // namespace rb
