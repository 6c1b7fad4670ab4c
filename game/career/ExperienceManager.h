#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace rb {

class GameObject;
class TypeRegistry;

/// The player panel: turns the stored experience into player levels, shows the rank of the
/// level, the level, the experience within it and what completes it, and a bar that grows to the
/// share reached; a rank reached for the first time is announced once per installation.
class ExperienceManager : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  /// At every showing (the menu keeps its panels, and rewards add experience while the panel is
  /// hidden): ChekXp.
  void OnEnable() override;

  /// Applies the pending level-ups (the surplus carries over), then starts the bar.
  void ChekXp();
  /// The rank name of level `x`, announcing it the first time.
  std::string CalculateRank();
  /// Announces rank `S` unless the store says it was announced before; `r` is not used.
  void ValidateRank(const std::string& S, int r);
  /// The rank name of a player level: "Unranked" for 1, "Bronze 1" … "Challenger 1" for 2 … 22,
  /// empty for any other level.
  static std::string RankName(int level);
  /// Experience that completes `level`: 50 × level + 50.
  static int XpNeededFor(int level);

  Ref<Text> xpText;
  Ref<Text> xpNeededText;
  Ref<Text> xpLevelText;
  /// Shows "Level " and the player level.
  Ref<Text> levelText;
  Ref<Image> xpFillBar;
  /// Shown when a rank is reached for the first time; hidden at each showing until then.
  Ref<GameObject> RankAchieved;
  int xpNeeded = 0;
  int xp = 0;
  int x = 1;

  static constexpr const char* kLevelKey = "XpLevel";
  static constexpr const char* kXpKey = "Xp";

 private:
  Sequence FillBar();
};

}  // namespace rb
