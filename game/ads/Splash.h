#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include "engine/ui/Slider.h"

namespace rb {

class TypeRegistry;

/// The splash of scene 0: loads the main scene (index 1) in the background and lets it appear
/// once loading is as good as finished and the ads manager says the game may start.
class Splash : public Behaviour {
 public:
  /// Registers the class and its editor field.
  static void Register(TypeRegistry& registry);

  /// Hides the progress bar's object and starts the loading sequence.
  void Start() override;

  /// Progress bar that follows the load ratio (its object stays hidden).
  Ref<Slider> sliderBar;

 private:
  Sequence LoadMainScene();
};

}  // namespace rb
