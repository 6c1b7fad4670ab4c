#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

namespace rb {

class GameObject;
class TypeRegistry;

/// A turntable: while the pointer is held after a press on this object's collider, the model
/// `g` turns about its vertical axis by the pointer's movement, horizontal and vertical alike
/// (right or up turns it the same way; 100 pixels to the right is -10 degrees).
class RotateFighter : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  /// sensitivity 0.1, rotation zero.
  void Start() override;
  /// Turns `g` by the pointer's movement since the previous frame while rotating.
  void Update() override;
  void OnMouseDown() override;
  void OnMouseUp() override;

  /// Degrees of turn per reference pixel of drag.
  float sensitivity = 0.1f;
  Vector3 mouseReference{0, 0, 0};
  Vector3 mouseOffset{0, 0, 0};
  /// Euler degrees applied per frame; only y changes.
  Vector3 rotation{0, 0, 0};
  bool isRotating = false;
  /// The model to turn.
  Ref<GameObject> g;

 private:
  static Vector3 Pointer();
};

}  // namespace rb
