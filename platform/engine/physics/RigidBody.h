#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"

#include "engine/physics/Physics.h"

namespace rb {

class TypeRegistry;

/// Puts the first collider of its object under simulation: gravity, forces, contacts. The
/// physics world steps it once per fixed step and writes its pose back to the transform.
/// Velocities read back what the last step left; forces and impulses act at the next step.
class RigidBody : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  float mass() const { return mass_; }
  /// Kilograms; values at or below zero are logged and ignored.
  void SetMass(float mass);
  bool isKinematic() const { return isKinematic_; }
  /// A kinematic body follows its transform (or MovePosition) and pushes simulated bodies.
  void SetKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);
  /// Linear drag: without other forces the speed falls as exp(-drag · t).
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float angularDrag);
  /// Stops rotation about the world axes whose flag is set.
  glm::bvec3 freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(glm::bvec3 freeze);

  const Vector3& velocity() const { return velocity_; }
  void SetVelocity(const Vector3& velocity);
  /// Radians per second about each world axis.
  const Vector3& angularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(const Vector3& angularVelocity);

  /// Pushes the body through its centre; kinematic bodies ignore forces.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

  /// Moves a kinematic body to `position` during the next step (it sweeps what lies between);
  /// a simulated one is placed there.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  /// Rendered between the last two physics poses by how far game time is between steps.
  bool interpolate = false;
  /// Bodies that share a group other than 0 never touch each other (a ragdoll's limbs, which
  /// overlap at their joints). Read when the body's pairs are made: set it before the first step.
  std::uint64_t selfCollisionGroup = 0;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  /// What game code asked for since the last step; the physics world applies and clears it.
  struct Pending {
    Vector3 force{0.0f};
    Vector3 impulse{0.0f};
    Vector3 torque{0.0f};
    Vector3 torqueImpulse{0.0f};
    Vector3 angularVelocityChange{0.0f};
    bool velocitySet = false;
    bool angularVelocitySet = false;
    bool moveTo = false;
    bool turnTo = false;
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  /// The body's settings changed: the physics world applies them before its next step.
  void SettingsChanged() { settingsChanged_ = true; }
  /// Simulated or kinematic switched, or the body came or went: its collider is rebuilt.
  void RebuildCollider();

  float mass_ = 1.0f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  glm::bvec3 freezeRotation_{false};
  Vector3 velocity_{0.0f};
  Vector3 angularVelocity_{0.0f};
  Pending pending_;
  bool settingsChanged_ = true;
};

}  // namespace rb
