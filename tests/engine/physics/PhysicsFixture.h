/*
 * Gives physics tests a running engine with short helpers that build objects in its world. Box and
 * Ball attach a collider, and a RigidBody only for a positive mass, so one call makes either fixed
 * scenery or a moving body. Record adds a ContactRecorder whose hooks append to the fixture's
 * contacts list, which puts the events of several objects into one sequence in order of delivery.
 * Tests place their objects first and then advance time with Steps.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

#include "tests/support/EngineFixture.h"

namespace rb::test {

/// Writes every contact hook it receives as "Event:other" into a shared log.
class ContactRecorder : public Behaviour {
 public:
  // Not owned. While it is null the hooks record nothing; once set, the list must outlive the hook
  // calls.
  std::vector<std::string>* log = nullptr;
  void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other); }
  void OnTriggerStay(Collider& other) override { Note("TriggerStay", other); }
  void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }
  void OnCollisionEnter(const Collision& c) override { Note("CollisionEnter", *c.collider); }
  void OnCollisionExit(const Collision& c) override { Note("CollisionExit", *c.collider); }

 private:
  // An entry names the receiver first: a recorded Ball that enters Zone gives
  // "Ball:TriggerEnter:Zone".
  void Note(const char* event, Collider& other) {
    if (log) log->push_back(gameObject().name() + ":" + event + ":" + other.gameObject().name());
  }
};

/// An engine with helpers that place bodies and colliders.
class PhysicsFixture : public EngineFixture {
 protected:
  World& world() { return engine_->world(); }

  GameObject& Object(const std::string& name, const Vector3& position) {
    GameObject& go = world().CreateGameObject(name);
    go.transform().SetPosition(position);
    return go;
  }
  /// A static box; a ground of 40 × 1 × 40 whose top is at y = 0 by default.
  GameObject& Ground(const Vector3& size = Vector3(40, 1, 40), const std::string& name = "Ground") {
    // Half the height below zero keeps the top at y = 0 for whatever size is passed: a height of 3
    // puts the centre at -1.5.
    GameObject& go = Object(name, Vector3(0, -size.y * 0.5f, 0));
    go.AddComponent<BoxCollider>().SetSize(size);
    return go;
  }
  GameObject& Box(const std::string& name, const Vector3& position, const Vector3& size,
                  float mass = 0) {
    GameObject& go = Object(name, position);
    go.AddComponent<BoxCollider>().SetSize(size);
    // The default mass of 0 adds no RigidBody, so a test that wants a kinematic body adds its own.
    if (mass > 0) go.AddComponent<RigidBody>().SetMass(mass);
    return go;
  }
  GameObject& Ball(const std::string& name, const Vector3& position, float radius, float mass = 0) {
    GameObject& go = Object(name, position);
    go.AddComponent<SphereCollider>().SetRadius(radius);
    if (mass > 0) go.AddComponent<RigidBody>().SetMass(mass);
    return go;
  }
  ContactRecorder& Record(GameObject& go) {
    auto& r = go.AddComponent<ContactRecorder>();
    r.log = &contacts;
    return r;
  }
  /// Runs `steps` frames of one fixed step each.
  void Steps(int steps) { Frames(steps); }

  std::vector<std::string> contacts;
};

}  // namespace rb::test
