#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/EnumNames.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include "game/career/RewardBox.h"

namespace rb {

class GameObject;
class TypeRegistry;

/// What a mission counts.
enum class AchievementType { win = 0 };
template <>
struct EnumNames<AchievementType> {
  static constexpr std::array<std::string_view, 1> names = {"win"};
};

/// What a mission pays.
enum class RewardType { xp = 0, coins = 1 };
template <>
struct EnumNames<RewardType> {
  static constexpr std::array<std::string_view, 2> names = {"xp", "coins"};
};

/// One mission of the achievements box ("Win 10 Battles"): a stored counter measured against a
/// goal, with a progress bar and a reward; once the goal is reached the row can be claimed,
/// which opens the reward chest with the reward and marks the mission done for good.
class Achievement : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  /// UpdateAchievement at every showing.
  void OnEnable() override;
  /// Rebuilds the row from the store: texts, pictures, progress, bar and state.
  void UpdateAchievement();
  /// Pays the reward through the chest and marks the mission done; does nothing unless the row
  /// is claimable.
  void Claim();

  int Achievmentid = 0;
  AchievementType mAchievementType = AchievementType::win;
  std::string AchievmentName = "Achievement";
  int currentAchievment = 0;
  int maxAchievements = 1;
  int TargetId = 0;
  Ref<Text> rewardnameText;
  Ref<Text> MissionObjectiveText;
  Ref<Text> RemainingText;
  Ref<Text> RewardText;
  Ref<Image> TargetImg;
  Ref<Text> TargetText;
  Ref<Image> rewardImage;
  Ref<GameObject> ClaimBtn;
  Ref<GameObject> tick;
  bool completed = false;
  bool available = false;
  std::string xpImg;
  std::string moneyImg;
  std::string WinImg;
  RewardType mRewardType = RewardType::coins;
  int rewardId = 0;
  int rewardCount = 0;
  std::string AchievementVariable = "Achievment1";
  Color normalColor{0, 0, 0, 0};
  Color highlightColor{1, 0.84f, 0.3f, 1};
  Ref<Image> FillBar;
  Ref<Text> MissionNumberText;
  Ref<RewardBox> _Rewardbox;

  /// The counter of won battles that win missions measure.
  static constexpr const char* kVictoriesKey = "Victories";
  /// The claim key of mission `id`: "Achievement" + id.
  static std::string ClaimKey(int id);

 private:
  Sequence fillprogressBar();
  void normal();
  void Available();
  void unlocked();
  void SetOutline(const Color& color);
  void SetClaimable(bool interactable);
};

}  // namespace rb
