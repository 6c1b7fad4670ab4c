/*
 * Shows one fighter's price, experience and stats. updatestats is the way in: it copies the
 * record's xp into curXp, lets UpdateXp turn that into a level and a slider range, lets
 * UpdateStatsBars fill the bars, then chooses between the lock, experience and upgrade controls.
 * With player2 set the stats come from the record alone; otherwise upgrade levels read from
 * PlayerPrefs by CharacterId are added on top. UpdateXp is also registered as an action and then
 * works from whatever curXp holds.
 */
#include "game/fighters/PlayerStatsDisplay.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/store/PlayerPrefs.h"

#include "game/fighters/CharacterProperties.h"

namespace rb {
namespace {

void SetText(Text* label, const std::string& text) {
  if (label) label->SetText(text);
}

// A bar's fill for `value` of `max`; a max that is not positive fills nothing (and says so).
float Fill(float value, float max, const char* bar) {
  // Written as a negated test so that a NaN maximum is refused too, along with zero and negatives.
  if (!(max > 0)) {
    Log::Error("fighters", "PlayerStatsDisplay: the {} bar's maximum {} is not positive.", bar,
               max);
    return 0;
  }
  // The ratio is not clamped here: 150 of 100 gives 1.5.
  return value / max;
}

// The bars are filled images whatever the scene says: they show the fill from the left.
void SetFill(Image* image, float fill) {
  if (!image) return;
  image->type = ImageType::Filled;
  image->SetFillAmount(fill);
}

}  // namespace

void PlayerStatsDisplay::Register(TypeRegistry& r) {
  r.Register<PlayerStatsDisplay>("PlayerStatsDisplay")
      .Field("xlock", &PlayerStatsDisplay::xlock)
      .Field("xpBox", &PlayerStatsDisplay::xpBox)
      .Field("player2", &PlayerStatsDisplay::player2)
      .Field("price", &PlayerStatsDisplay::price)
      .Field("xpSlider", &PlayerStatsDisplay::xpSlider)
      .Field("health", &PlayerStatsDisplay::health)
      .Field("stamina", &PlayerStatsDisplay::stamina)
      .Field("power", &PlayerStatsDisplay::power)
      .Field("healthUpgradeImg", &PlayerStatsDisplay::healthUpgradeImg)
      .Field("staminaUpgradeImg", &PlayerStatsDisplay::staminaUpgradeImg)
      .Field("powerUpgradeImg", &PlayerStatsDisplay::powerUpgradeImg)
      .Field("healthText", &PlayerStatsDisplay::healthText)
      .Field("staminaText", &PlayerStatsDisplay::staminaText)
      .Field("powerText", &PlayerStatsDisplay::powerText)
      .Field("xpLevel", &PlayerStatsDisplay::xpLevel)
      .Field("xpValue", &PlayerStatsDisplay::xpValue)
      .Field("unknown", &PlayerStatsDisplay::unknown)
      .Field("NameText", &PlayerStatsDisplay::NameText)
      .Field("maxHealth", &PlayerStatsDisplay::maxHealth)
      .Field("maxStamina", &PlayerStatsDisplay::maxStamina)
      .Field("maxPower", &PlayerStatsDisplay::maxPower)
      .Field("upgradePanel", &PlayerStatsDisplay::upgradePanel)
      .Field("healthUpgradeBtn", &PlayerStatsDisplay::healthUpgradeBtn)
      .Field("powerUpgradeBtn", &PlayerStatsDisplay::powerUpgradeBtn)
      .Field("maxedHp", &PlayerStatsDisplay::maxedHp)
      .Field("maxedPower", &PlayerStatsDisplay::maxedPower)
      .Field("healthUgratePriceText", &PlayerStatsDisplay::healthUgratePriceText)
      .Field("powerUpgradePriceText", &PlayerStatsDisplay::powerUpgradePriceText)
      .Field("curXp", &PlayerStatsDisplay::curXp)
      .Field("maxXp", &PlayerStatsDisplay::maxXp)
      .Field("minXp", &PlayerStatsDisplay::minXp)
      .Field("level", &PlayerStatsDisplay::level)
      .Action("UpdateXp", &PlayerStatsDisplay::UpdateXp);
}

void PlayerStatsDisplay::updatestats(const CharacterProperties& cp, const std::string& x, int32_t) {
  SetActive(unknown, false);
  SetText(price.get(), std::to_string(cp.Price));
  // UpdateXp takes no argument and reads curXp, so the copy must come first.
  curXp = cp.xp;
  UpdateXp();
  UpdateStatsBars(cp);
  // The opponent's panel never shows the lock, whatever cp.Locked says, and leaves the upgrade
  // controls untouched.
  if (player2) {
    SetActive(xlock, false);
    SetActive(xpBox, true);
  } else if (cp.Locked) {
    SetActive(xlock, true);
    SetActive(xpBox, false);
    // The unlocked branch turns these buttons back on through ShowUpgrade, so a panel reused for
    // another fighter recovers.
    SetActive(healthUpgradeBtn, false);
    SetActive(powerUpgradeBtn, false);
    SetActive(upgradePanel, false);
  } else {
    SetActive(xlock, false);
    SetActive(xpBox, true);
    SetActive(upgradePanel, true);
    const int id = cp.CharacterId;
    // A fighter with no stored level counts as level 0.
    ShowUpgrade(PlayerPrefs::GetInt(CharacterProperties::HealthLevelKey(id), 0),
                healthUgratePriceText.get(), healthUpgradeBtn.get(), maxedHp.get());
    ShowUpgrade(PlayerPrefs::GetInt(CharacterProperties::PowerLevelKey(id), 0),
                powerUpgradePriceText.get(), powerUpgradeBtn.get(), maxedPower.get());
  }
  // An empty name keeps the text already shown.
  if (NameText && !x.empty()) NameText->SetText(x);
}

void PlayerStatsDisplay::ShowUpgrade(int storedLevel, Text* priceText, GameObject* control,
                                     GameObject* maxed) {
  SetText(priceText, std::to_string(UpgradePrice(storedLevel)));
  // Exactly one of the two objects is meant to show: the button below kMaxUpgradeLevel, the maxed
  // mark from that level on.
  const bool more = storedLevel < kMaxUpgradeLevel;
  if (maxed) maxed->SetActive(!more);
  if (control) control->SetActive(more);
}

void PlayerStatsDisplay::UpdateXp() {
  // Fixed bands up to 10 000, then bands of 7 500 each; lower ends belong to their band.
  struct Band {
    int32_t from, level, min, max;
  };
  constexpr Band kBands[] = {{0, 0, 0, 100},
                             {100, 1, 100, 500},
                             {500, 2, 500, 2500},
                             {2500, 3, 2500, 5000},
                             {5000, 4, 5000, 10000}};
  constexpr int32_t kOpenFrom = 10000;
  constexpr int32_t kOpenWidth = 7500;
  // A negative total is level 0 and leaves minXp and maxXp at the values they already hold.
  if (curXp < 0) {
    level = 0;
  } else if (curXp >= kOpenFrom) {
    // Whole-number division counts the full bands above 10 000. For 20 000 it gives 5 + 1 = level
    // 6, with bounds 45 000 - 27 500 = 17 500 and 45 000 - 20 000 = 25 000. The two offsets make
    // level 5 start at 10 000, so they must change together with kOpenFrom and kOpenWidth.
    level = 5 + (curXp - kOpenFrom) / kOpenWidth;
    minXp = kOpenWidth * level - 27500;
    maxXp = kOpenWidth * level - 20000;
  } else {
    // Each band reached overwrites the one before, so the last one not above curXp wins; the table
    // must stay in ascending order. For 600 the loop stops at 2500 and leaves level 2 with bounds
    // 500 and 2500.
    for (const Band& band : kBands) {
      if (curXp < band.from) break;
      level = band.level;
      minXp = band.min;
      maxXp = band.max;
    }
  }
  if (xpSlider) {
    // The range goes in before the value, so the value is set against the new band and not the
    // previous fighter's.
    xpSlider->minValue = static_cast<float>(minXp);
    xpSlider->maxValue = static_cast<float>(maxXp);
    xpSlider->SetValue(static_cast<float>(curXp));
  }
  // The text counts from the start of the band while the slider takes absolute totals: 600 xp
  // reads 100/2000.
  SetText(xpValue.get(), fmt::format("{}/{}", curXp - minXp, maxXp - minXp));
  SetText(xpLevel.get(), std::to_string(level));
}

void PlayerStatsDisplay::UpdateStatsBars(const CharacterProperties& cp) {
  const int id = cp.CharacterId;
  float healthBonus = 0;
  float staminaBonus = 0;
  float powerBonus = 0;
  // Upgrade levels are stored per fighter id and belong to the player. Skipping them keeps the
  // player's upgrades off an opponent who uses the same fighter.
  if (!player2) {
    healthBonus = kHealthStep * PlayerPrefs::GetInt(CharacterProperties::HealthLevelKey(id), 0);
    staminaBonus = kStaminaStep * PlayerPrefs::GetInt(CharacterProperties::StaminaLevelKey(id), 0);
    powerBonus = kPowerStep * PlayerPrefs::GetInt(CharacterProperties::PowerLevelKey(id), 0);
    // The upgrade images run one step past the current value, previewing the next level: at level
    // 3 the health preview includes four steps, the plain bar below three.
    SetFill(healthUpgradeImg.get(),
            Fill(cp.health + healthBonus + kHealthStep, maxHealth, "health"));
    SetFill(powerUpgradeImg.get(), Fill(cp.power + powerBonus + kPowerStep, maxPower, "power"));
    SetFill(staminaUpgradeImg.get(),
            Fill(cp.stamina + staminaBonus + kStaminaStep, maxStamina, "stamina"));
  }
  SetFill(health.get(), Fill(cp.health + healthBonus, maxHealth, "health"));
  SetFill(power.get(), Fill(cp.power + powerBonus, maxPower, "power"));
  SetFill(stamina.get(), Fill(cp.stamina + staminaBonus, maxStamina, "stamina"));
  // The labels give the same totals as the plain bars, bonus included, not the share of the
  // maximum.
  SetText(healthText.get(), fmt::format("{}", cp.health + healthBonus));
  SetText(powerText.get(), fmt::format("{}", cp.power + powerBonus));
  SetText(staminaText.get(), fmt::format("{}", cp.stamina + staminaBonus));
}

}  // namespace rb
