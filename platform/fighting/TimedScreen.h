#pragma once
#include "engine/core/Ref.h"

#include "engine/ui/Text.h"

#include "fighting/FightingScreen.h"

namespace rb {

class TypeRegistry;

/// A screen shown for `duration` seconds (Submit cuts it short) before GoToNext.
class TimedScreen : public FightingScreen {
 public:
  static void Register(TypeRegistry& registry);
  void OnShow() override;
  void DoFixedUpdate() override;
  virtual void GoToNext() = 0;
  float duration = 2;

 private:
  void GoOnOnce();
  bool wentOn_ = false;
};

/// The story's opening words, before the stage selection.
class StoryModeOpeningScreen : public TimedScreen {
 public:
  static void Register(TypeRegistry& registry);
  void GoToNext() override;
};

/// Before a battle: both fighters' names, then the battle.
class LoadingScreen : public TimedScreen {
 public:
  static void Register(TypeRegistry& registry);
  /// Writes the fighters' names, then starts the timer.
  void OnShow() override;
  void GoToNext() override;
  Ref<Text> player1Name;
  Ref<Text> player2Name;
};

}  // namespace rb
