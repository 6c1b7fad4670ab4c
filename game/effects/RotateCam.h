#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

namespace rb {

class TypeRegistry;

/// Orbits its object about the world vertical axis around where the target stood at start.
class RotateCam : public Behaviour {
 public:
  /// Registers the class and its fields.
  static void Register(TypeRegistry& registry);
  /// Takes the target's position as the orbit point and looks at it.
  void Start() override;
  /// Orbits the point by frame time x 20 x speedMod degrees.
  void Update() override;

  /// The object to orbit around.
  Ref<GameObject> target;
  /// Orbit speed factor (200 degrees a second at 10).
  float speedMod = 10;
  /// The target's position when the behaviour started.
  Vector3 point{0, 0, 0};
};

}  // namespace rb
