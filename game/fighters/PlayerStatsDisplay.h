#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace rb {

class CharacterProperties;
class GameObject;
class TypeRegistry;

/// One fighter's panel on the selection screen: price, experience level and its progress, the
/// health, power and stamina bars with what one more upgrade would give, the lock marker and the
/// upgrade controls with their prices. A player2 panel shows the opponent: base values only, no
/// lock marker, no upgrade controls.
class PlayerStatsDisplay : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  /// Shows record `cp`, named `x` when `x` is not empty; `t` is not used.
  void updatestats(const CharacterProperties& cp, const std::string& x, int32_t t);
  /// The level band of curXp, then the slider and the texts.
  void UpdateXp();
  /// The three bars, the upgrade previews and the stat texts of `cp`.
  void UpdateStatsBars(const CharacterProperties& cp);

  /// Upgrade steps per level, the highest level offered, and the next upgrade's price.
  static constexpr float kHealthStep = 20;
  static constexpr float kPowerStep = 10;
  static constexpr float kStaminaStep = 20;
  static constexpr int kMaxUpgradeLevel = 5;
  static int UpgradePrice(int level) { return 100 * level + 100; }

  Ref<GameObject> xlock;
  Ref<GameObject> xpBox;
  bool player2 = false;
  Ref<Text> price;
  Ref<Slider> xpSlider;
  Ref<Image> health;
  Ref<Image> stamina;
  Ref<Image> power;
  Ref<Image> healthUpgradeImg;
  Ref<Image> staminaUpgradeImg;
  Ref<Image> powerUpgradeImg;
  Ref<Text> healthText;
  Ref<Text> staminaText;
  Ref<Text> powerText;
  Ref<Text> xpLevel;
  Ref<Text> xpValue;
  Ref<GameObject> unknown;
  Ref<Text> NameText;
  float maxHealth = 1;
  float maxStamina = 1;
  float maxPower = 1;
  Ref<GameObject> upgradePanel;
  Ref<GameObject> healthUpgradeBtn;
  Ref<GameObject> powerUpgradeBtn;
  Ref<GameObject> maxedHp;
  Ref<GameObject> maxedPower;
  Ref<Text> healthUgratePriceText;
  Ref<Text> powerUpgradePriceText;
  int32_t curXp = 0;
  int32_t maxXp = 500;
  int32_t minXp = 0;
  int32_t level = 1;

 private:
  /// One upgrade row (health or power): its price text and either its control or its marker.
  static void ShowUpgrade(int storedLevel, Text* priceText, GameObject* control, GameObject* maxed);
};

}  // namespace rb
