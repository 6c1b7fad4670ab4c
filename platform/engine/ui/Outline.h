#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"

namespace rb {

class TypeRegistry;

/// Draws an outline around the text or image on the same object while it is enabled.
class Outline : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  Color effectColor{0, 0, 0, 0.5f};
  Vector2 effectDistance{1, -1};
};

}  // namespace rb
