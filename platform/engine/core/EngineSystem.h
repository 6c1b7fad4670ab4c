#pragma once

namespace rb {

/// A subsystem the frame loop calls at fixed points (physics, animation, camera driver,
/// renderer, audio). Each hook has an empty default.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// First thing in a frame, before work posted by other threads runs (an ads SDK delivers its
  /// callbacks here, so they are handled in this frame).
  virtual void OnFrameBegin(double /*unscaledDeltaTime*/) {}
  /// After this frame's input edges are known, before Start and the physics steps (pointer
  /// hooks on colliders).
  virtual void OnInput() {}
  /// After every FixedUpdate of one physics step: step the simulation, deliver contacts.
  virtual void OnPhysicsStep(float /*fixedDeltaTime*/) {}
  /// After sequences resumed: evaluate animation.
  virtual void OnAnimate(float /*deltaTime*/) {}
  /// After every LateUpdate: camera drivers.
  virtual void OnAfterLateUpdate(float /*deltaTime*/) {}
  /// Draw the frame.
  virtual void OnRender() {}
};

}  // namespace rb
