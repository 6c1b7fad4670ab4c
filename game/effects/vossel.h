#pragma once
#include "core/Behaviour.h"
#include "core/Ref.h"
#include "ui/Image.h"

namespace rb {

class TypeRegistry;

/// Shows the "Rage" button exactly while the rage meter is at least 95% full.
class vossel : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);
  void Start() override;
  void FixedUpdate() override;

  Ref<GameObject> btn;
  Ref<Image> img;
};

}  // namespace rb
