#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace rb {

class Collider;
class Collider2D;
struct Collision;

/// A component with an enabled flag and the engine's hooks.
class Behaviour : public Component {
 public:
  /// True unless the behaviour has been switched off.
  bool enabled() const { return enabled_; }
  /// Switches the behaviour on or off; OnEnable/OnDisable follow when its object is active.
  void SetEnabled(bool value);
  /// Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  /// Runs `sequence` until its first wait; the engine resumes it later. It belongs to this object
  /// and ends when the object is deactivated or destroyed.
  SequenceId StartCoroutine(Sequence sequence);
  /// Ends one sequence this behaviour started.
  void StopCoroutine(SequenceId id);
  /// Ends every sequence this behaviour started.
  void StopAllCoroutines();
  /// Calls the registered action `method` of this behaviour after `delay` seconds of game time.
  void Invoke(const std::string& method, float delay);
  /// Cancels every pending delayed call of this behaviour.
  void CancelInvoke();

  // Hooks. See DESIGN.md for when each runs.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The per-frame hooks. Behaviour's own versions do nothing but tell the world that the class
  // lacks the hook, so that the frame loop stops calling it for that class; an override must
  // therefore never call them.
  virtual void FixedUpdate();
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Contact hooks. The physics systems gather contacts during a step and call these after it, on
  // the behaviours of both objects; a handler may destroy anything, the other object included.
  /// Another collider began to overlap a trigger of this object, or this object entered a trigger.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  /// Still overlapping, once per physics step after the enter.
  virtual void OnTriggerStay(Collider& /*other*/) {}
  /// The overlap ended (or the other collider went away).
  virtual void OnTriggerExit(Collider& /*other*/) {}
  /// Two solid colliders touched; `collision` names the other body and the first contact.
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  /// The same for the 2D bodies.
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}

  // Pointer hooks on this object's 3D collider: a ray from the main camera through the pointer.
  /// The pointer went down over the collider.
  virtual void OnMouseDown() {}
  /// Every frame while the pointer that went down over the collider stays down.
  virtual void OnMouseDrag() {}
  /// That pointer went up, wherever it is.
  virtual void OnMouseUp() {}

 private:
  friend class World;
  friend class SceneBuilder;
  friend class GameObject;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  // OnEnable has run and OnDisable has not yet followed: enabled and active in the hierarchy.
  // The update loops test only this and started_, so they never touch the owner.
  bool enableNotified_ = false;
  // The sliced start whose held Starts started it (0 for any other Start): while that one
  // holds its updates, the update loops pass it by.
  std::uint64_t startedIn_ = 0;
  // Position in each of the world's per-frame hook lists (see World::Hook); -1 when not in it.
  size_t hookSlots_[3] = {static_cast<size_t>(-1), static_cast<size_t>(-1),
                          static_cast<size_t>(-1)};
};

}  // namespace rb
