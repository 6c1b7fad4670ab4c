#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/EventList.h"
#include "engine/core/Ref.h"

namespace rb {

class TypeRegistry;

/// An on/off UI control. It sits beside a Button on the same object: each press of the button
/// flips it. `graphic` (a check mark) is shown exactly while it is on, and every change calls
/// onValueChanged, whose dynamic calls receive the new state.
class Toggle : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);
  /// Listens to the button on this object and shows the graphic for the current state.
  void Awake() override;

  bool isOn() const { return isOn_; }
  /// Sets the state; a change shows or hides the graphic and calls onValueChanged.
  void SetIsOn(bool value);

  /// Shown while on.
  Ref<GameObject> graphic;
  EventList onValueChanged;

 private:
  void ShowGraphic();
  bool isOn_ = false;
};

}  // namespace rb
