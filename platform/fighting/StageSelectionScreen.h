#pragma once
#include <memory>

#include "engine/core/Ref.h"

#include "engine/audio/AudioClip.h"
#include "engine/ui/Text.h"

#include "fighting/FightingScreen.h"

namespace rb {

class TypeRegistry;

/// Picks the stage of the next battle: left/right walk the config's stages, Submit takes the one
/// shown, Cancel goes back.
class StageSelectionScreen : public FightingScreen {
 public:
  static void Register(TypeRegistry& registry);
  /// Starts on the config's selected stage.
  void OnShow() override;
  void DoFixedUpdate() override;

  void StepLeft();
  void StepRight();
  /// Takes the stage shown and goes on (GoToNext).
  virtual void SelectStage();
  virtual void GoToNext();
  /// Back to the character selection; from story mode, to the main menu.
  virtual void GoBack();

  Ref<Text> stageName;
  std::shared_ptr<AudioClip> moveCursorSound;
  std::shared_ptr<AudioClip> selectSound;
  std::shared_ptr<AudioClip> cancelSound;

 private:
  void Step(int by);
  void Refresh();
  int shown_ = 0;
  bool goingOn_ = false;
};

}  // namespace rb
