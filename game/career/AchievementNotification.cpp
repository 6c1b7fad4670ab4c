/*
 * Keeps a badge showing how many missions are claimed. It polls the claim keys that Achievement
 * writes, so the two classes share only the store and the key format.
 */
#include "game/career/AchievementNotification.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/store/PlayerPrefs.h"

#include "game/career/Achievement.h"

namespace rb {

void AchievementNotification::Register(TypeRegistry& r) {
  r.Register<AchievementNotification>("AchievementNotification")
      .Field("AchievementBox", &AchievementNotification::AchievementBox)
      .Field("notificationText", &AchievementNotification::notificationText)
      .Field("TotalAchievements", &AchievementNotification::TotalAchievements)
      .Field("i", &AchievementNotification::i)
      .Field("completed", &AchievementNotification::completed)
      .Action("OpenAchievemnts", &AchievementNotification::OpenAchievemnts);
}

void AchievementNotification::FixedUpdate() {
  // Steps one to four return early; the fifth resets the counter and recounts.
  if (++i < 5) return;
  i = 0;
  CheckUpgrade();
}

void AchievementNotification::CheckUpgrade() {
  // Recounted from zero each time, so repeated checks do not add up. With three missions and keys
  // 0 and 2 set, the badge reads "2 / 3".
  completed = 0;
  for (int n = 0; n < TotalAchievements; ++n) {
    if (PlayerPrefs::GetInt(Achievement::ClaimKey(n), 0) >= 1) ++completed;
  }
  if (notificationText) {
    notificationText->SetText(fmt::format("{} / {}", completed, TotalAchievements));
  }
}

void AchievementNotification::OpenAchievemnts() {
  if (AchievementBox) AchievementBox->SetActive(true);
}

}  // namespace rb
