#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/DateTime.h"
#include "engine/core/Ref.h"

#include "engine/ui/Text.h"

#include "game/career/DailyReward.h"
#include "game/career/RewardBox.h"

namespace rb {

class GameObject;
class TypeRegistry;

/// The seven-day reward calendar. One claim a day: a claim 24 to 48 hours after the last one
/// moves on to the next day (day 7 wraps to day 1), a longer wait starts again at day 1, and
/// before 24 hours a countdown stands where the claim button was. A claim opens the reward chest
/// with the day's coins.
class DailyRewardManager : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  /// Writes "lastReward" = -1 when it is missing, then refreshes as every physics step does.
  void Start() override;
  /// The tiles, then the claim button or the countdown.
  void FixedUpdate() override;

  /// Whether a day can be claimed now; sets availableReward (the day claimable now or next) and,
  /// while waiting, the countdown. A stored time that does not parse counts as none (one line).
  /// While the clock stands before the stored claim (it was set back), the reward waits, and the
  /// countdown runs to 24 hours after the claim, never below zero.
  bool isRewardAvailable();
  /// Claims the available day: the chest pays its coins; the day and the time are stored. Does
  /// nothing while no day is claimable.
  void Claim();

  int lastReward = -1;
  DateTime lastRewardTime;
  int availableReward = -1;
  Ref<Text> TimeRemainingText;
  Ref<GameObject> reaminigTime;
  Ref<GameObject> ClaimBtn;
  std::vector<Ref<DailyReward>> _dailyRewards;
  Ref<RewardBox> _Rewardbox;

  static constexpr const char* kLastRewardKey = "lastReward";
  static constexpr const char* kLastRewardTimeKey = "lastRewardTime";
  /// The countdown for `remainingSeconds`: "HH H MM m SS s " (hours may run past two digits).
  static std::string CountdownText(double remainingSeconds);

 private:
  void Refresh();
  int StoredLastReward();
  bool loggedBadTime_ = false;
  bool loggedBadDay_ = false;
};

}  // namespace rb
