#pragma once
#include "engine/core/Behaviour.h"

namespace rb {

class TypeRegistry;

/// An empty placeholder behaviour; the game reads and writes the store directly.
class CustomPrefs : public Behaviour {
 public:
  /// Registers the class.
  static void Register(TypeRegistry& registry);
};

}  // namespace rb
