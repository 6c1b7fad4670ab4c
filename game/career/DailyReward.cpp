/*
 * Shows one day of the daily reward list. Start writes the texts and picture that depend only on
 * the cell's own fields; UpdateInfo compares the cell's id with the available day and switches the
 * lock, hint and tick to match.
 */
#include "game/career/DailyReward.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/ui/Outline.h"

namespace rb {

void DailyReward::Register(TypeRegistry& r) {
  r.Register<DailyReward>("DailyReward")
      .Field("rewardText", &DailyReward::rewardText)
      .Field("dayText", &DailyReward::dayText)
      .Field("avatarImg", &DailyReward::avatarImg)
      .Field("rewardCount", &DailyReward::rewardCount)
      .Field("id", &DailyReward::id)
      .Field("xlock", &DailyReward::xlock)
      .Field("hint", &DailyReward::hint)
      .Field("tickmark", &DailyReward::tickmark)
      .Field("spCash", &DailyReward::spCash)
      .Action("UpdateInfo", &DailyReward::UpdateInfo);
}

void DailyReward::Start() {
  // Ids count from 0, so id 0 is shown as "Day 1".
  if (dayText) dayText->SetText(fmt::format("Day {}", id + 1));
  if (rewardText) rewardText->SetText(fmt::format("+{}", rewardCount));
  if (avatarImg) avatarImg->sprite = spCash;
}

// With day 2 available, ids 0 and 1 show as claimed, 2 as available and 3 onwards as locked.
void DailyReward::UpdateInfo(int available) {
  if (auto* outline = GetComponent<Outline>()) {
    // Back to the plain outline first: only Available draws its own, so a cell that was available
    // before would otherwise keep the yellow one.
    outline->effectColor = Color{1, 1, 1, 1};
    outline->effectDistance = Vector2{-2, -2};
  }
  if (id == available) {
    Available();
  } else if (id < available) {
    Claimed();
  } else {
    Locked();
  }
}

void DailyReward::Available() {
  if (auto* outline = GetComponent<Outline>()) {
    outline->effectColor = Color{1, 0.92156863f, 0.015686275f, 1};
    outline->effectDistance = Vector2{-3, -3};
  }
  if (xlock) xlock->SetActive(false);
  if (hint) hint->SetActive(true);
  if (tickmark) tickmark->SetActive(false);
}

void DailyReward::Claimed() {
  if (xlock) xlock->SetActive(false);
  if (hint) hint->SetActive(false);
  if (tickmark) tickmark->SetActive(true);
}

void DailyReward::Locked() {
  if (xlock) xlock->SetActive(true);
  if (hint) hint->SetActive(false);
  if (tickmark) tickmark->SetActive(false);
}

}  // namespace rb
