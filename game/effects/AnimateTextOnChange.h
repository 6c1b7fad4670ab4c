#pragma once
#include <string>

#include "core/Behaviour.h"
#include "core/Ref.h"
#include "ui/Text.h"

namespace rb {

class TypeRegistry;

/// Fires the "Go" trigger of its animation controller whenever its text changes.
class AnimateTextOnChange : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);
  void Start() override;
  void FixedUpdate() override;

  std::string lastText;
  Ref<Text> t;
};

}  // namespace rb
