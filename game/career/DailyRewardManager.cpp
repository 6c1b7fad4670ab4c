/*
 * Works out which of seven calendar days can be claimed from two stored values, the last claimed
 * day and the time of that claim. isRewardAvailable turns them into availableReward, counted from
 * 0, and both Refresh and Claim go through it, so the button and the claim follow the same rule.
 * Refresh runs at Start and on every physics step; Claim writes both values back, which starts the
 * next wait.
 */
#include "game/career/DailyRewardManager.h"

#include <cmath>
#include <cstdint>
#include <fmt/format.h>

#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/WallClock.h"

#include "engine/assets/FieldCodec.h"
#include "engine/store/PlayerPrefs.h"

namespace rb {
namespace {

constexpr double kDaySeconds = 86400;
constexpr int kDays = 7;

DateTime Now() { return EngineContext::Current().clock->Now(); }

}  // namespace

void DailyRewardManager::Register(TypeRegistry& r) {
  r.Register<DailyRewardManager>("DailyRewardManager")
      .Field("lastReward", &DailyRewardManager::lastReward)
      .Field("availableReward", &DailyRewardManager::availableReward)
      .Field("TimeRemainingText", &DailyRewardManager::TimeRemainingText)
      .Field("reaminigTime", &DailyRewardManager::reaminigTime)
      .Field("ClaimBtn", &DailyRewardManager::ClaimBtn)
      .Field("_dailyRewards", &DailyRewardManager::_dailyRewards)
      .Field("_Rewardbox", &DailyRewardManager::_Rewardbox)
      .Action("Claim", &DailyRewardManager::Claim);
}

void DailyRewardManager::Start() {
  if (!PlayerPrefs::HasKey(kLastRewardKey)) {
    PlayerPrefs::SetInt(kLastRewardKey, -1);
    PlayerPrefs::Save();
  }
  Refresh();
}

void DailyRewardManager::FixedUpdate() { Refresh(); }

void DailyRewardManager::Refresh() {
  for (const Ref<DailyReward>& tile : _dailyRewards) {
    if (tile) tile->UpdateInfo(availableReward);
  }
  const bool available = isRewardAvailable();
  if (ClaimBtn) ClaimBtn->SetActive(available);
  if (reaminigTime) reaminigTime->SetActive(!available);
}

std::string DailyRewardManager::CountdownText(double remainingSeconds) {
  // A negative span counts as zero. For 3725.9 the parts are 1 hour, 2 minutes and 5 seconds, each
  // cut down rather than rounded: "01 H 02 m 05 s ".
  const double r = std::max(remainingSeconds, 0.0);
  const std::int64_t hours = static_cast<std::int64_t>(r) / 3600;
  const std::int64_t minutes = static_cast<std::int64_t>((r - hours * 3600.0) / 60);
  const std::int64_t secs =
      static_cast<std::int64_t>(std::fmod(r - hours * 3600.0 - minutes * 60.0, 60.0));
  return fmt::format("{:02} H {:02} m {:02} s ", hours, minutes, secs);
}

int DailyRewardManager::StoredLastReward() {
  const int stored = PlayerPrefs::GetInt(kLastRewardKey, 0);
  // -1 stands for no day claimed and 0 to 6 for the seven days, so -2 or 7 is refused. The flag
  // keeps the error to one line, since the physics steps come through here again and again.
  if (stored >= -1 && stored < kDays) return stored;
  if (!loggedBadDay_) {
    Log::Error("progress", "DailyRewardManager: stored lastReward {} is no day; read as -1",
               stored);
    loggedBadDay_ = true;
  }
  return -1;
}

bool DailyRewardManager::isRewardAvailable() {
  // The first day is what both early returns below offer.
  availableReward = 0;
  if (!PlayerPrefs::HasKey(kLastRewardTimeKey)) return true;
  const std::string text = PlayerPrefs::GetString(kLastRewardTimeKey);
  const std::optional<DateTime> stamp = DateTime::Parse(text);
  if (!stamp) {
    // A damaged or hand-edited store: as if never claimed, so day 1 is offered.
    if (!loggedBadTime_) {
      Log::Error("progress",
                 "DailyRewardManager: lastRewardTime \"{}\" is not a time; read as never claimed",
                 text);
      loggedBadTime_ = true;
    }
    return true;
  }
  lastRewardTime = *stamp;
  const double span = Now().SecondsSince(lastRewardTime);
  const double days = span / kDaySeconds;
  const int a = StoredLastReward();
  lastReward = a;
  availableReward = a + 1;
  // 30 hours after claiming index 2, days is 1.25 and index 3 is offered; after index 6 the sum is
  // 7 and wraps to 0.
  if (days >= 1 && days < 2) {
    if (a + 1 >= kDays) availableReward = 0;
    return true;
  }
  if (days < 1) {
    // Counted to 24 hours after the claim; with the clock set back before it that is more than
    // a day away, never a negative time.
    if (TimeRemainingText) TimeRemainingText->SetText(CountdownText(kDaySeconds - span));
    return false;
  }
  // Two days or more have passed, so the run starts over. The store is written only while it does
  // not hold -1, otherwise every physics step would save again until the claim.
  availableReward = 0;
  if (PlayerPrefs::GetInt(kLastRewardKey, 0) != -1) {
    PlayerPrefs::SetInt(kLastRewardKey, -1);
    PlayerPrefs::Save();
  }
  return true;
}

void DailyRewardManager::Claim() {
  // Asked anew because the call also sets the availableReward used below.
  if (!isRewardAvailable()) {
    Log::Info("progress", "DailyRewardManager: no day to claim yet");
    return;
  }
  // Checked before anything is stored, so a missing tile or chest does not use up the day.
  if (availableReward < 0 || static_cast<size_t>(availableReward) >= _dailyRewards.size() ||
      !_dailyRewards[static_cast<size_t>(availableReward)] || !_Rewardbox) {
    Log::Error("progress", "DailyRewardManager: no tile or chest for day {}; nothing claimed",
               availableReward + 1);
    return;
  }
  _Rewardbox->gameObject().SetActive(true);
  _Rewardbox->mRewardType = RewardBox::kCoins;
  _Rewardbox->Cashtogive = _dailyRewards[static_cast<size_t>(availableReward)]->rewardCount;
  // Day and time are written together, as the next check reads both: the span is then near 0 and
  // the countdown begins.
  PlayerPrefs::SetInt(kLastRewardKey, availableReward);
  PlayerPrefs::SetString(kLastRewardTimeKey, Now().ToString());
  PlayerPrefs::Save();
}

}  // namespace rb
