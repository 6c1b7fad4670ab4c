#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include "engine/ui/Image.h"

namespace rb {

class TypeRegistry;

/// Shows the "Rage" button exactly while the rage meter is at least 95% full.
class vossel : public Behaviour {
 public:
  /// Registers the class and its fields.
  static void Register(TypeRegistry& registry);
  /// Looks up the button tagged "Rage".
  void Start() override;
  /// Shows the button exactly while the meter is at least 0.95 full.
  void FixedUpdate() override;

  /// The button tagged "Rage".
  Ref<GameObject> btn;
  /// The meter whose fill decides the button.
  Ref<Image> img;
};

}  // namespace rb
