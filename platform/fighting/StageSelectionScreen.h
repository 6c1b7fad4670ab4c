#pragma once
#include <memory>

#include "engine/core/Ref.h"

#include "engine/audio/AudioClip.h"
#include "engine/ui/Text.h"

#include "fighting/FightingScreen.h"

namespace rb {

class GameObject;
class TypeRegistry;

/// Picks the stage of the next battle: left/right walk the config's stages, Submit takes the one
/// shown, Cancel goes back.
///
/// A game may show its own selection on this screen instead (a level map that sets the stage
/// itself): while `stageList` is set and inactive, the screen keeps one of its options selected
/// and runs the default option navigation, the game's buttons go on, and Cancel goes back.
class StageSelectionScreen : public FightingScreen {
 public:
  static void Register(TypeRegistry& registry);
  /// Starts on the config's selected stage; with the game's own selection, its first option.
  void OnShow() override;
  void DoFixedUpdate() override;
  void OnCancel() override { GoBack(); }

  void StepLeft();
  void StepRight();
  /// Takes the stage shown and goes on (GoToNext).
  virtual void SelectStage();
  virtual void GoToNext();
  /// Back to the character selection; from story mode, or from the game's own selection (which
  /// starts its flow), to the main menu.
  virtual void GoBack();
  /// True while the game's own selection shows instead of the stage list.
  bool showsOwnSelection() const;

  Ref<Text> stageName;
  /// The framework's stage list (name, preview, hint); optional.
  Ref<GameObject> stageList;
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
