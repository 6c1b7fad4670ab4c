/*
 * Turns a stored counter into the look of one mission row and lets its reward be claimed once. A
 * refresh reads the claim key and the counter from PlayerPrefs, rewrites texts and pictures,
 * restarts the bar's fill, then picks one of three states: in progress, claimable or done.
 * Claiming works only from the claimable state; it hands the reward to the box, stores the claim
 * key and refreshes the row from the store.
 */
#include "game/career/Achievement.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Outline.h"

namespace rb {

void Achievement::Register(TypeRegistry& r) {
  r.Register<Achievement>("Achievement")
      .Field("Achievmentid", &Achievement::Achievmentid)
      .Field("mAchievementType", &Achievement::mAchievementType)
      .Field("AchievmentName", &Achievement::AchievmentName)
      .Field("currentAchievment", &Achievement::currentAchievment)
      .Field("maxAchievements", &Achievement::maxAchievements)
      .Field("TargetId", &Achievement::TargetId)
      .Field("rewardnameText", &Achievement::rewardnameText)
      .Field("MissionObjectiveText", &Achievement::MissionObjectiveText)
      .Field("RemainingText", &Achievement::RemainingText)
      .Field("RewardText", &Achievement::RewardText)
      .Field("TargetImg", &Achievement::TargetImg)
      .Field("TargetText", &Achievement::TargetText)
      .Field("rewardImage", &Achievement::rewardImage)
      .Field("ClaimBtn", &Achievement::ClaimBtn)
      .Field("tick", &Achievement::tick)
      .Field("completed", &Achievement::completed)
      .Field("available", &Achievement::available)
      .Field("xpImg", &Achievement::xpImg)
      .Field("moneyImg", &Achievement::moneyImg)
      .Field("WinImg", &Achievement::WinImg)
      .Field("mRewardType", &Achievement::mRewardType)
      .Field("rewardId", &Achievement::rewardId)
      .Field("rewardCount", &Achievement::rewardCount)
      .Field("AchievementVariable", &Achievement::AchievementVariable)
      .Field("normalColor", &Achievement::normalColor)
      .Field("highlightColor", &Achievement::highlightColor)
      .Field("FillBar", &Achievement::FillBar)
      .Field("MissionNumberText", &Achievement::MissionNumberText)
      .Field("_Rewardbox", &Achievement::_Rewardbox)
      .Action("UpdateAchievement", &Achievement::UpdateAchievement)
      .Action("Claim", &Achievement::Claim);
}

std::string Achievement::ClaimKey(int id) { return fmt::format("Achievement{}", id); }

void Achievement::OnEnable() { UpdateAchievement(); }

// The order matters: the win branch rewrites the name and the counter key that later lines show
// and read, and the state is chosen last, from the clamped progress. With a goal of 10 and a
// stored counter of 14, progress becomes 10, the text reads "10 / 10" and the row turns claimable
// unless it was claimed before.
void Achievement::UpdateAchievement() {
  if (MissionNumberText) MissionNumberText->SetText(fmt::format("Mission # {}", Achievmentid + 1));
  if (PlayerPrefs::GetInt(ClaimKey(Achievmentid), 0) > 0) completed = true;
  // Win missions replace whatever name and counter key the scene gave them, so only the goal and
  // the reward need setting up there.
  if (mAchievementType == AchievementType::win) {
    if (TargetImg) TargetImg->sprite = WinImg;
    AchievementVariable = kVictoriesKey;
    AchievmentName = fmt::format("Win {} Battles", maxAchievements);
    if (TargetText) TargetText->SetText(std::to_string(maxAchievements));
  }
  if (MissionObjectiveText) MissionObjectiveText->SetText(AchievmentName);
  const bool coins = mRewardType == RewardType::coins;
  if (rewardnameText) rewardnameText->SetText(coins ? "CASH" : "XP");
  if (rewardImage) rewardImage->sprite = coins ? moneyImg : xpImg;
  // A negative goal (a scene mistake) counts as 0 rather than clamping into an empty range.
  currentAchievment =
      std::clamp(PlayerPrefs::GetInt(AchievementVariable, 0), 0, std::max(maxAchievements, 0));
  if (RewardText) RewardText->SetText(fmt::format("+{}", rewardCount));
  if (RemainingText) {
    RemainingText->SetText(fmt::format("{} / {}", currentAchievment, maxAchievements));
  }
  // Ends a fill still running from an earlier refresh; otherwise two of them would advance the
  // same bar together.
  StopAllCoroutines();
  StartCoroutine(fillprogressBar());
  // Tested before the progress, because a claimed mission normally still has its counter at the
  // goal and would otherwise become claimable again.
  if (completed) {
    unlocked();
  } else if (currentAchievment < maxAchievements) {
    normal();
  } else {
    Available();
  }
}

// Fills the bar from empty in steps of 0.01, one every 0.02 s. Progress 3 of 10 gives a target of
// 0.3, so about 30 steps and 0.6 s.
Sequence Achievement::fillprogressBar() {
  if (!FillBar) co_return;
  FillBar->SetFillAmount(0);
  // A goal of 0 is reached at once: nothing to fill.
  if (maxAchievements <= 0) co_return;
  const float target = static_cast<float>(currentAchievment) / static_cast<float>(maxAchievements);
  // FillBar is tested again on each pass because it may go away while the coroutine waits.
  while (FillBar && FillBar->fillAmount() < target) {
    FillBar->SetFillAmount(FillBar->fillAmount() + 0.01f);
    co_await seconds(0.02);
  }
}

void Achievement::SetOutline(const Color& color) {
  if (auto* outline = GetComponent<Outline>()) outline->effectColor = color;
}

// Shows the button in both cases; the flag only decides whether it can be pressed.
void Achievement::SetClaimable(bool interactable) {
  if (!ClaimBtn) return;
  ClaimBtn->SetActive(true);
  if (auto* button = ClaimBtn->GetComponent<Button>()) button->interactable = interactable;
}

void Achievement::normal() {
  SetOutline(normalColor);
  SetClaimable(false);
  available = false;
}

void Achievement::Available() {
  SetOutline(highlightColor);
  SetClaimable(true);
  available = true;
}

void Achievement::unlocked() {
  SetOutline(normalColor);
  if (ClaimBtn) ClaimBtn->SetActive(false);
  if (tick) tick->SetActive(true);
  available = false;
}

void Achievement::Claim() {
  // A second press before the row refreshed, or a call on a row that is not claimable, pays
  // nothing.
  if (!available || completed) return;
  if (_Rewardbox) {
    // The box keeps the type as a plain int: 0 for xp, 1 for coins. Type and amount are set before
    // the box is activated, so they are in place when it opens.
    _Rewardbox->mRewardType = static_cast<int>(mRewardType);
    _Rewardbox->Cashtogive = rewardCount;
    _Rewardbox->gameObject().SetActive(true);
  }
  // Stored before the refresh, which reads this key back and so puts the row in its done state.
  PlayerPrefs::SetInt(ClaimKey(Achievmentid), 1);
  PlayerPrefs::Save();
  UpdateAchievement();
  completed = true;
  available = false;
}

}  // namespace rb
