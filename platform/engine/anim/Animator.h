#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"

namespace rb {

class TypeRegistry;

/// A parameter-driven animation controller: behaviours write float, int, bool and trigger
/// parameters; the animation system evaluates the controller's states from them.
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
};

}  // namespace rb
