#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include "engine/ui/Text.h"

namespace rb {

class GameObject;
class TypeRegistry;

/// The achievements badge: how many missions have been claimed, "N / M", refreshed every fifth
/// physics step; its control opens the achievements box.
class AchievementNotification : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  /// Counts physics steps; every fifth, CheckUpgrade.
  void FixedUpdate() override;
  /// Shows the achievements box.
  void OpenAchievemnts();

  Ref<GameObject> AchievementBox;
  Ref<Text> notificationText;
  int TotalAchievements = 0;
  int i = 0;
  int completed = 0;

 private:
  /// Counts the claimed missions 0 … TotalAchievements - 1 into the badge.
  void CheckUpgrade();
};

}  // namespace rb
