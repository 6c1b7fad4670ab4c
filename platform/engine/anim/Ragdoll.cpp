#include "engine/anim/Ragdoll.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace rb {

void FieldCodec<RagdollLimb>::Read(RagdollLimb& out, const nlohmann::json& v, LoadContext& ctx) {
  if (!v.is_object() || !v.contains("bone")) throw FieldError("a limb is an object with a \"bone\"");
  RagdollLimb limb;
  for (const auto& [key, value] : v.items()) {
    if (key == "bone") {
      FieldCodec<std::string>::Read(limb.bone, value, ctx);
    } else if (key == "radius" || key == "length" || key == "mass") {
      float& field = key == "radius" ? limb.radius : key == "length" ? limb.length : limb.mass;
      FieldCodec<float>::Read(field, value, ctx);
      if (!(field > 0 && field < 1000)) throw FieldError("\"" + key + "\" must be above 0");
    } else {
      throw FieldError("unknown limb key \"" + key + "\" (expected bone, radius, length or mass)");
    }
  }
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
      bodies_.emplace_back();
      continue;
    }
    GameObject& object = bone->gameObject();
    auto& body = object.AddComponent<RigidBody>();
    body.SetMass(limb.mass);
    body.SetKinematic(!simulated_);
    body.selfCollisionGroup = InstanceId();
    auto& capsule = object.AddComponent<CapsuleCollider>();
    capsule.SetRadius(limb.radius);
    capsule.SetHeight(std::max(limb.length, 2 * limb.radius));
    capsule.SetDirection(CapsuleDirection::Y);
    capsule.SetCenter(Vector3(0, limb.length * 0.5f, 0));
    bodies_.emplace_back(&body);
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
