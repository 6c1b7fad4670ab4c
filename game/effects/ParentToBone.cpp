/*
 * Start seats the object once, and no per-frame code is needed after that, because being a child
 * of the bone carries it along.
 */
#include "game/effects/ParentToBone.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

namespace rb {

void ParentToBone::Register(TypeRegistry& r) {
  r.Register<ParentToBone>("ParentToBone")
      .Field("target", &ParentToBone::target)
      .Field("bone", &ParentToBone::bone)
      .Field("offset", &ParentToBone::offset);
}

void ParentToBone::Start() {
  if (!target) {
    Log::Error("effects", "ParentToBone on '{}' has no target", gameObject().name());
    return;
  }
  const Transform& frame = target->transform();
  Transform* joint = frame.Find(bone);
  if (!joint) {
    Log::Error("effects", "ParentToBone on '{}': '{}' has no bone '{}'", gameObject().name(),
               target->name(), bone);
    return;
  }
  // Parented first, so that the position and rotation below are set under the new parent. The
  // offset is turned by the target's rotation, not the bone's pose: with an unrotated target, (0,
  // 0.1, 0) moves the object 0.1 along y from the joint.
  transform().SetParent(joint, false);
  transform().SetPosition(joint->position() + frame.rotation() * offset);
  transform().SetRotation(frame.rotation());
}

}  // namespace rb
