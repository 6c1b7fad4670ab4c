#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace rb {

class InputState;
class PhysicsWorld;

/// The pointer hooks on 3D colliders: when the primary pointer goes down, a ray from the main
/// camera through it picks the nearest solid collider (triggers are passed through) and its
/// object's behaviours get OnMouseDown, then OnMouseDrag every later frame while the pointer
/// stays down, and OnMouseUp when it goes up, wherever it is then.
class ColliderPointer {
 public:
  void Update(const InputState& input, PhysicsWorld& physics);

 private:
  Ref<GameObject> pressed_;
};

}  // namespace rb
