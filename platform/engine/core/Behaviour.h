#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace rb {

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
  // Position in each of the world's per-frame hook lists (see World::Hook); -1 when not in it.
  size_t hookSlots_[3] = {static_cast<size_t>(-1), static_cast<size_t>(-1),
                          static_cast<size_t>(-1)};
};

}  // namespace rb
