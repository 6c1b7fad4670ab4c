#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include "engine/ui/Text.h"

namespace rb {

class TypeRegistry;

/// Fires the "Go" trigger of its animation controller whenever its text changes.
class AnimateTextOnChange : public Behaviour {
 public:
  /// Registers the class and its fields.
  static void Register(TypeRegistry& registry);
  /// Takes the text on the same object and remembers its value.
  void Start() override;
  /// Fires "Go" on the animation controller when the text has changed.
  void FixedUpdate() override;

  /// The text seen at the previous check.
  std::string lastText;
  /// The text on the same object.
  Ref<Text> t;
};

}  // namespace rb
