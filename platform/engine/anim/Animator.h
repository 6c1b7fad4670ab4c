#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"

namespace rb {

class TypeRegistry;

class AnimatorController;

/// A parameter-driven animation controller: behaviours write float, int, bool and trigger
/// parameters; the animation system evaluates the controller's states from them.
///
/// `controller` names an AnimatorController asset. When it is set (or changed) the Animation on
/// the same object takes the controller's clips and plays the first one; from then on a trigger
/// named like one of those clips is consumed and cross-fades to it. Without a controller the
/// parameters are only kept for the behaviours that read them.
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
  /// Takes up a new controller and plays the clips of the triggers set since the last frame;
  /// the animation system calls it every frame before the clips advance.
  void Evaluate();

  std::string controller;
  bool applyRootMotion = false;
  float speed = 1;

 private:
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
};

}  // namespace rb
