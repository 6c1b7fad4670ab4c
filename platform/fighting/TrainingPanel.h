#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include "engine/ui/Text.h"

namespace rb {

class BattleSession;
class GameObject;
class TrainingSession;
class TypeRegistry;

/// Training's panel on the battle interface: player 1's input history, the last hit's damage, the
/// combo and the last exchange's frame advantage, what the record slots are doing, the frame
/// meter (one text per FrameKind, in that order, drawn over each other), the frame-data table
/// when it is switched on, and the training menu, opened and closed with Tab or a gamepad's Back (B
/// closes it too). In the menu up and down choose a row, left and right change it, Submit (Enter, a
/// gamepad's A) or J confirms. The fight holds still while the menu is open; under a full-screen ad
/// (the framework's IsCovered) the panel takes no key. Hidden outside training.
class TrainingPanel : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);
  void Update() override;

  Ref<BattleSession> session;
  Ref<Text> history;
  Ref<Text> stats;
  Ref<Text> frameData;
  Ref<Text> recordingStatus;
  std::vector<Ref<Text>> frameMeter;
  Ref<Text> menu;
  /// Shown while the menu is open (the menu text's backdrop).
  Ref<GameObject> menuPanel;

 private:
  /// Tab or Back opens and closes the menu; while it is open, the keys work it.
  void TakeInput(TrainingSession& training);
  void Navigate();
  void CloseMenu();
  void Show(bool training);
};

}  // namespace rb
