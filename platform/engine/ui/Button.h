#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/EventList.h"
#include "engine/core/MathTypes.h"

namespace rb {

class TypeRegistry;

/// A pressable UI control that calls its click list.
class Button : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  /// Presses the button: calls onClick when it is interactable and active. Returns whether it
  /// was pressed.
  bool Press();

  bool interactable = true;
  /// Left and right change this control's value (a selector the screen steps): navigation
  /// moves from it only up and down. A Slider's button is always such a control.
  bool leftRightAdjusts = false;
  EventList onClick;
  Color normalColor{0.95f, 0.95f, 0.95f, 1};
  Color highlightedColor{1, 1, 0.8f, 1};
  Color pressedColor{0.75f, 0.75f, 0.75f, 1};
  Color disabledColor{0.6f, 0.6f, 0.6f, 0.6f};
};

}  // namespace rb
