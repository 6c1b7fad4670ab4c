/*
 * Keeps a body's settings and queues what game code asks of it, leaving the simulation itself to
 * PhysicsWorld. Setters for mass, drag, gravity and frozen axes store the value and call
 * SettingsChanged, while a kinematic switch or enabling and disabling has the object's colliders
 * rebuilt. Velocities, forces and moves collect in pending_, so calls made between steps have no
 * immediate effect on the pose.
 */
#include "engine/physics/RigidBody.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace rb {

void RigidBody::Register(TypeRegistry& r) {
  // Makes the getter and setter for one axis. The axis is captured by value because the registry
  // keeps the lambdas after this call returns. The setter changes a copy and passes it through
  // SetFreezeRotation, so the other two axes survive and SettingsChanged still runs.
  auto flag = [](int axis) {
    return std::pair{[axis](RigidBody& b) { return b.freezeRotation_[axis]; },
                     [axis](RigidBody& b, bool frozen) {
                       glm::bvec3 f = b.freezeRotation_;
                       f[axis] = frozen;
                       b.SetFreezeRotation(f);
                     }};
  };
  auto [getX, setX] = flag(0);
  auto [getY, setY] = flag(1);
  auto [getZ, setZ] = flag(2);
  r.Register<RigidBody>("RigidBody")
      .Property("mass", &RigidBody::mass, &RigidBody::SetMass)
      .Property("isKinematic", &RigidBody::isKinematic, &RigidBody::SetKinematic)
      .Property("useGravity", &RigidBody::useGravity, &RigidBody::SetUseGravity)
      .Property("drag", &RigidBody::drag, &RigidBody::SetDrag)
      .Property("angularDrag", &RigidBody::angularDrag, &RigidBody::SetAngularDrag)
      .Property("freezeRotationX", getX, setX)
      .Property("freezeRotationY", getY, setY)
      .Property("freezeRotationZ", getZ, setZ)
      .Property("velocity", &RigidBody::velocity, &RigidBody::SetVelocity)
      .Property("angularVelocity", &RigidBody::angularVelocity, &RigidBody::SetAngularVelocity)
      .Field("interpolate", &RigidBody::interpolate);
}

void RigidBody::SetMass(float mass) {
  // Written as !(mass > 0) so that NaN, which fails every comparison, is refused too; isfinite
  // then stops infinity.
  if (!(mass > 0) || !std::isfinite(mass)) {
    Log::Error("physics", "object '{}': RigidBody mass must be above zero (got {}); keeping {}",
               gameObject().name(), mass, mass_);
    return;
  }
  mass_ = mass;
  SettingsChanged();
}

void RigidBody::SetKinematic(bool kinematic) {
  // Setting the same value again must not cost a rebuild.
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  RebuildCollider();
}

void RigidBody::SetUseGravity(bool useGravity) {
  useGravity_ = useGravity;
  SettingsChanged();
}

void RigidBody::SetDrag(float drag) {
  // Negative drag becomes 0, and so does NaN, because std::max returns its first argument when the
  // comparison fails.
  drag_ = std::max(0.0f, drag);
  SettingsChanged();
}

void RigidBody::SetAngularDrag(float angularDrag) {
  angularDrag_ = std::max(0.0f, angularDrag);
  SettingsChanged();
}

void RigidBody::SetFreezeRotation(glm::bvec3 freeze) {
  freezeRotation_ = freeze;
  SettingsChanged();
}

void RigidBody::SetVelocity(const Vector3& velocity) {
  velocity_ = velocity;
  // The flag marks a request even when the velocity asked for is zero.
  pending_.velocitySet = true;
}

void RigidBody::SetAngularVelocity(const Vector3& angularVelocity) {
  angularVelocity_ = angularVelocity;
  pending_.angularVelocitySet = true;
}

void RigidBody::AddForce(const Vector3& force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      pending_.force += force;
      break;
    case ForceMode::Acceleration:
      // Uses the mass at the time of the call: 3 at mass 2 queues a force of 6, which a later
      // SetMass does not rescale.
      pending_.force += force * mass_;
      break;
    case ForceMode::Impulse:
      pending_.impulse += force;
      break;
    case ForceMode::VelocityChange:
      pending_.impulse += force * mass_;
      break;
  }
}

void RigidBody::AddTorque(const Vector3& torque, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      pending_.torque += torque;
      break;
    case ForceMode::Acceleration:
      // Skips inertia by queuing a change of angular velocity: 10 over a 0.02 s step adds 0.2.
      pending_.angularVelocityChange += torque * Time::fixedDeltaTime();
      break;
    case ForceMode::Impulse:
      pending_.torqueImpulse += torque;
      break;
    case ForceMode::VelocityChange:
      pending_.angularVelocityChange += torque;
      break;
  }
}

void RigidBody::MovePosition(const Vector3& position) {
  // Unlike forces, which add up, a later target replaces an earlier one.
  pending_.moveTo = true;
  pending_.position = position;
}

void RigidBody::MoveRotation(const Quaternion& rotation) {
  pending_.turnTo = true;
  pending_.rotation = glm::normalize(rotation);
}

void RigidBody::OnEnable() { RebuildCollider(); }

void RigidBody::OnDisable() { RebuildCollider(); }

void RigidBody::RebuildCollider() {
  PhysicsWorld* world = PhysicsWorld::Current();
  // With no running world there is no body to rebuild.
  if (!world) return;
  for (Collider* c : gameObject().GetComponents<Collider>()) world->Rebuild(*c);
}

}  // namespace rb
