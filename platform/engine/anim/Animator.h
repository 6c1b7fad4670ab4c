#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"

namespace rb {

class TypeRegistry;

class AnimatorController;
class AnimatorGraph;

/// A parameter-driven animation controller: behaviours write float, int, bool and trigger
/// parameters; the animation system evaluates the controller's states from them.
///
/// `controller` names an AnimatorController asset. A controller with layers runs as a state
/// machine (AnimatorGraph) over the clips of the object's Animation (a model's animations): its
/// parameters start at their defaults unless already set, and `applyRootMotion` (switchable at
/// any time) moves the object by the root bone's travel. A controller without layers is a set of
/// pose clips: the Animation takes them and plays the first; a trigger named like one of them is
/// consumed and cross-fades to it. Without a controller the parameters are only kept for the
/// behaviours that read them. A disabled Animator holds the pose where it is.
class Animator : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  void SetFloat(std::string_view name, float value);
  /// Moves a float toward `value`, smoothed over `dampTime` seconds, one `deltaTime` step.
  void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  /// Sets a trigger; it stays set until the controller consumes it or ResetTrigger.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;
  /// Clears a set trigger and reports whether it was set (the controller's transitions use it).
  bool ConsumeTrigger(std::string_view name);
  /// Number of times a trigger has been set so far.
  int TriggerCount(std::string_view name) const;

  /// Swaps the controller; parameters keep their values.
  void SetController(std::string name) { controller = std::move(name); }
  /// Takes up a new controller, then runs its state machine `deltaTime` seconds (scaled by
  /// `speed`) or plays the clips of the triggers set since the last frame; the animation system
  /// calls it every frame before the clips advance.
  void Evaluate(float deltaTime);

  /// The running state machine, or null without a layered controller.
  const AnimatorGraph* graph() const { return graph_.get(); }
  /// The state layer `layer` plays, or "" without a state machine (the base layer's is the
  /// query `currentState`).
  const std::string& CurrentState(int layer = 0) const;

  Animator();
  ~Animator() override;

  std::string controller;
  bool applyRootMotion = false;
  float speed = 1;

 private:
  /// Loads the controller named `controller` and starts it.
  void TakeUp();

  struct Damped {
    float velocity = 0;
  };
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Damped, std::less<>> damping_;
  std::map<std::string, int, std::less<>> ints_;
  std::map<std::string, bool, std::less<>> bools_;
  std::map<std::string, bool, std::less<>> triggers_;
  std::map<std::string, int, std::less<>> triggerCounts_;
  std::string installed_;  // the controller name last taken up
  std::shared_ptr<const AnimatorController> asset_;
  std::unique_ptr<AnimatorGraph> graph_;
};

}  // namespace rb
