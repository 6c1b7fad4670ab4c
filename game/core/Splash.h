#pragma once
#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/Sequence.h"
#include "ui/Slider.h"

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
