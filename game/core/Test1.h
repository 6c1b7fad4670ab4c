#pragma once
#include "engine/core/Behaviour.h"

namespace rb {

class TypeRegistry;

/// An empty placeholder behaviour.
class Test1 : public Behaviour {
 public:
  /// Registers the class.
  static void Register(TypeRegistry& registry);
};

}  // namespace rb
