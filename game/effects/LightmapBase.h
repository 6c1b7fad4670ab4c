#pragma once
#include "engine/core/Behaviour.h"

namespace rb {

class TypeRegistry;

/// Marks the lightmap index the scene's lightmap set-up reads; no behaviour of its own.
class LightmapBase : public Behaviour {
 public:
  /// Registers the class and its fields.
  static void Register(TypeRegistry& registry);

  /// The lightmap index.
  int lightmapId = 0;
};

}  // namespace rb
