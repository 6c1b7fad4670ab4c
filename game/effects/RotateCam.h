#pragma once
#include "core/Behaviour.h"
#include "core/MathTypes.h"
#include "core/Ref.h"

namespace rb {

class TypeRegistry;

/// Orbits its object about the world vertical axis around where the target stood at start.
class RotateCam : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);
  void Start() override;
  void Update() override;

  Ref<GameObject> target;
  float speedMod = 10;
  Vector3 point{0, 0, 0};
};

}  // namespace rb
