/*
 * Turns the experience kept in PlayerPrefs into player levels and draws the result on the panel.
 * Each enabling runs ChekXp, which loads the level and experience, spends experience on level-ups,
 * stores any change and starts the FillBar coroutine. FillBar then asks for the rank name, which
 * may raise the one-time announcement, fills the labels and grows the bar frame by frame. The
 * fields x, xp and xpNeeded carry the result from ChekXp to the rest, so they must be settled
 * before FillBar starts.
 */
#include "game/career/ExperienceManager.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/store/PlayerPrefs.h"

namespace rb {
namespace {

// Ranks of levels 2 … 22.
constexpr std::array<std::string_view, 21> kRanks = {
    "Bronze 1",  "Bronze 2",  "Bronze 3", "Bronze 4", "Silver 1", "Silver 2",  "Silver 3",
    "Silver 4",  "Gold 1",    "Gold 2",   "Gold 3",   "Gold 4",   "Diamond 1", "Diamond 2",
    "Diamond 3", "Diamond 4", "Master 1", "Master 2", "Master 3", "Master 4",  "Challenger 1"};

// No level past the last rank's can be reached in a 32-bit experience count anyway; the cap keeps
// the requirement's arithmetic far from overflow for a hand-edited level.
constexpr int kMaxLevel = 1'000'000;

}  // namespace

void ExperienceManager::Register(TypeRegistry& r) {
  r.Register<ExperienceManager>("ExperienceManager")
      .Field("xpText", &ExperienceManager::xpText)
      .Field("xpNeededText", &ExperienceManager::xpNeededText)
      .Field("xpLevelText", &ExperienceManager::xpLevelText)
      .Field("levelText", &ExperienceManager::levelText)
      .Field("xpFillBar", &ExperienceManager::xpFillBar)
      .Field("RankAchieved", &ExperienceManager::RankAchieved)
      .Field("xpNeeded", &ExperienceManager::xpNeeded)
      .Field("xp", &ExperienceManager::xp)
      .Field("x", &ExperienceManager::x)
      .Action("ChekXp", &ExperienceManager::ChekXp);
}

// The table starts at level 2, hence the offset: level 2 reads entry 0 and level 22 reads entry
// 20, the last. Lengthening kRanks means raising the 22 here as well.
std::string ExperienceManager::RankName(int level) {
  if (level == 1) return "Unranked";
  if (level >= 2 && level <= 22) return std::string(kRanks[static_cast<size_t>(level - 2)]);
  return "";
}

// Level 1 takes 100 and level 2 takes 150. At kMaxLevel the result is 50,000,050, which still fits
// an int.
int ExperienceManager::XpNeededFor(int level) { return 50 * level + 50; }

void ExperienceManager::OnEnable() { ChekXp(); }

void ExperienceManager::ChekXp() {
  // An announcement left up from an earlier showing is not a new rank.
  if (RankAchieved) RankAchieved->SetActive(false);
  const int stored = PlayerPrefs::GetInt(kLevelKey, 1);
  x = std::clamp(stored, 1, kMaxLevel);
  if (x != stored) {
    Log::Error("progress", "ExperienceManager: stored level {} is out of range; level {} is used",
               stored, x);
  }
  xp = PlayerPrefs::GetInt(kXpKey, 0);
  bool levelled = false;
  // The surplus is carried from level to level: 260 experience at level 1 pays 100, then 150, and
  // ends at level 3 with 10 left of the 200 needed. The requirement is recomputed after every
  // step, so xpNeeded always ends up matching x, even when no level is gained.
  for (xpNeeded = XpNeededFor(x); xp >= xpNeeded && x < kMaxLevel; xpNeeded = XpNeededFor(x)) {
    xp -= xpNeeded;
    ++x;
    levelled = true;
  }
  // The level and the remaining experience are stored together, because saving one without the
  // other would pay for the same levels again or lose the surplus. A stored level that had to be
  // clamped is also written back here, so it is not reported at the next showing.
  if (levelled || x != stored) {
    PlayerPrefs::SetInt(kLevelKey, x);
    PlayerPrefs::SetInt(kXpKey, xp);
    PlayerPrefs::Save();
  }
  // A bar still growing from an earlier call is stopped first; otherwise two coroutines would add
  // to the same fill amount.
  StopAllCoroutines();
  StartCoroutine(FillBar());
}

std::string ExperienceManager::CalculateRank() {
  std::string name = RankName(x);
  // Level 1 and levels above 22 have nothing to announce. This runs once after all level-ups, so a
  // jump from level 1 to 3 announces "Bronze 2" and leaves "Bronze 1" unmarked.
  if (!name.empty() && x != 1) ValidateRank(name, x);
  return name;
}

void ExperienceManager::ValidateRank(const std::string& S, int /*r*/) {
  // The rank's name is itself the store key, so renaming an entry of kRanks makes that rank count
  // as new. A positive value means it was announced before.
  if (PlayerPrefs::GetInt(S, 0) > 0) return;
  PlayerPrefs::SetInt(S, 2);
  PlayerPrefs::Save();
  if (RankAchieved) RankAchieved->SetActive(true);
}

Sequence ExperienceManager::FillBar() {
  // Comes after ChekXp has hidden RankAchieved, so an announcement raised here stays up.
  const std::string rank = CalculateRank();
  if (xpLevelText) xpLevelText->SetText(rank);
  if (levelText) levelText->SetText(fmt::format("Level {}", x));
  if (xpNeededText) xpNeededText->SetText(std::to_string(xpNeeded));
  if (xpText) xpText->SetText(std::to_string(xp));
  // ChekXp keeps x at 1 or more, so the divisor is at least 100. The clamp covers a negative
  // stored experience, and a surplus left over at kMaxLevel.
  const float target =
      std::clamp(static_cast<float>(xp) / static_cast<float>(xpNeeded), 0.0f, 1.0f);
  if (!xpFillBar) co_return;
  xpFillBar->SetFillAmount(0);
  // Adds one hundredth per frame, so half a bar takes about 50 frames and its speed follows the
  // frame rate. The reference is tested again on each pass because the image may be gone after the
  // wait.
  while (xpFillBar && xpFillBar->fillAmount() < target) {
    xpFillBar->SetFillAmount(xpFillBar->fillAmount() + 0.01f);
    co_await endOfFrame();
  }
  co_await seconds(0.2);
}

}  // namespace rb
