/*
 * Reads limb descriptions from scene data and, at start, turns them into physics bodies on the
 * bones below the object. Start first makes the bodies, then links them with joints, and leaves
 * them in bodies_, which SetSimulated later walks to hand the pose from the Animator to the
 * physics or back.
 */
#include "engine/anim/Ragdoll.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

#include "engine/anim/Animator.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace rb {

void FieldCodec<RagdollLimb>::Read(RagdollLimb& out, const nlohmann::json& v, LoadContext& ctx) {
  if (!v.is_object() || !v.contains("bone"))
    throw FieldError("a limb is an object with a \"bone\"");
  RagdollLimb limb;
  for (const auto& [key, value] : v.items()) {
    if (key == "bone") {
      FieldCodec<std::string>::Read(limb.bone, value, ctx);
    } else if (key == "radius" || key == "length" || key == "mass" || key == "swingLimit" ||
               key == "twistLimit") {
      float& field = key == "radius"       ? limb.radius
                     : key == "length"     ? limb.length
                     : key == "mass"       ? limb.mass
                     : key == "swingLimit" ? limb.swingLimit
                                           : limb.twistLimit;
      FieldCodec<float>::Read(field, value, ctx);
      // Written as a negated range so that NaN is refused too; 0 and 1000 are both outside it.
      if (!(field > 0 && field < 1000)) throw FieldError("\"" + key + "\" must be above 0");
    } else {
      throw FieldError("unknown limb key \"" + key +
                       "\" (expected bone, radius, length, mass, swingLimit or twistLimit)");
    }
  }
  // Assigned last, so a limb that throws halfway leaves `out` as it was.
  out = std::move(limb);
}

void Ragdoll::Register(TypeRegistry& r) {
  r.Register<Ragdoll>("Ragdoll")
      .Field("limbs", &Ragdoll::limbs)
      .Property("simulated", &Ragdoll::simulated, &Ragdoll::SetSimulated)
      .Action("SetSimulated", &Ragdoll::SetSimulated);
}

void Ragdoll::Start() {
  bodies_.clear();
  for (const RagdollLimb& limb : limbs) {
    Transform* bone = transform().Find(limb.bone);
    if (!bone) {
      Log::Error("anim", "Ragdoll on '{}': no bone '{}' under the object", gameObject().name(),
                 limb.bone);
      // The empty entry keeps bodies_ in step with limbs, since the joint pass uses one index for
      // both.
      bodies_.emplace_back();
      continue;
    }
    GameObject& object = bone->gameObject();
    auto& body = object.AddComponent<RigidBody>();
    body.SetMass(limb.mass);
    // SetSimulated may have run before any body existed, so the stored flag decides how each one
    // begins.
    body.SetKinematic(!simulated_);
    body.selfCollisionGroup = InstanceId();
    auto& capsule = object.AddComponent<CapsuleCollider>();
    capsule.SetRadius(limb.radius);
    // A capsule can't be shorter than its two end caps: length 0.1 with radius 0.08 gives height
    // 0.16, while the centre stays at 0.05.
    capsule.SetHeight(std::max(limb.length, 2 * limb.radius));
    capsule.SetDirection(CapsuleDirection::Y);
    capsule.SetCenter(Vector3(0, limb.length * 0.5f, 0));
    bodies_.emplace_back(&body);
  }
  // Each limb hangs on the nearest limb above it by a joint at its bone.
  for (size_t i = 0; i < bodies_.size(); ++i) {
    // A second pass, once every body exists, lets limbs be listed in any order.
    RigidBody* body = bodies_[i].get();
    if (!body) continue;
    // Bones without a body are passed over, and the climb ends before the Ragdoll's own object, so
    // the topmost limb gets no joint.
    for (Transform* up = body->transform().parent(); up && up != &transform(); up = up->parent()) {
      auto* above = up->gameObject().GetComponent<RigidBody>();
      if (!above) continue;
      auto& joint = body->gameObject().AddComponent<CharacterJoint>();
      joint.connectedBody = above;
      joint.swingLimit = limbs[i].swingLimit;
      joint.twistLimit = limbs[i].twistLimit;
      break;
    }
  }
}

void Ragdoll::SetSimulated(bool simulated) {
  simulated_ = simulated;
  if (auto* animator = GetComponent<Animator>()) animator->SetEnabled(!simulated);
  for (const Ref<RigidBody>& body : bodies_) {
    if (RigidBody* b = body.get()) b->SetKinematic(!simulated);
  }
}

}  // namespace rb
