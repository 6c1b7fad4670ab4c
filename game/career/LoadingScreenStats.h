#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include "engine/ui/Text.h"

namespace rb {

class TypeRegistry;

/// The tale of the tape on the loading screen: age, height and weight of both fighters, drawn
/// from the engine's shared generator each time the screen shows (its object is kept between
/// battles).
class LoadingScreenStats : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);
  /// Ages 21..38, heights 5'5" .. 6'2", weights 180..349, in that order of draws.
  void OnEnable() override;

  Ref<Text> agetext1;
  Ref<Text> agetext2;
  Ref<Text> heighttext1;
  Ref<Text> heighttext2;
  Ref<Text> weightText1;
  Ref<Text> weightText2;
};

}  // namespace rb
