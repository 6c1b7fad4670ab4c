#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

namespace rb {

class TypeRegistry;

/// Seats its object on a bone of another object's model when it starts (a rider on a horse's
/// back): parents it to the object at `bone` below `target` ("horse/root/Hips/back"), `offset`
/// from the bone in the target's frame and facing the way the target faces, so that from then
/// on it follows the bone as the target's Animator moves it. A missing target or bone is one
/// logged line and the object stays where it is.
///   {"type": "ParentToBone", "target": 40, "bone": "horse/root/Hips/back", "offset": [0, 0.1, 0]}
class ParentToBone : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  void Start() override;

  Ref<GameObject> target;
  std::string bone;
  Vector3 offset{0};
};

}  // namespace rb
