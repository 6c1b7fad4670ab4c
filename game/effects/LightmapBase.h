#pragma once
#include "core/Behaviour.h"

namespace rb {

class TypeRegistry;

/// Marks the lightmap index the scene's lightmap set-up reads; no behaviour of its own.
class LightmapBase : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  int lightmapId = 0;
};

}  // namespace rb
