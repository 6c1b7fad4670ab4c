#pragma once
#include "engine/core/Behaviour.h"

namespace rb {

class TypeRegistry;

/// A debug control: `freezphy` holds the battle camera still, or lets it follow again.
class freeephy : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  /// Finds the battle camera, flips the freeze flag it obeys and logs the camera's object name.
  void freezphy();
};

}  // namespace rb
