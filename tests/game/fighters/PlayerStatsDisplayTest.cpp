/*
 * Loads a JSON scene with one stats panel and checks what the panel writes into its texts, bars
 * and child objects. The fighter tests pass the fixture's fighter to updatestats, some after
 * storing upgrade levels in PlayerPrefs, while the experience tests set curXp and call UpdateXp.
 * Results are read back from the scene objects by path. The level keys end in the fighter's
 * CharacterId, so the keys written here must match the id that Load assigns.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"

#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include "game/fighters/CharacterProperties.h"
#include "game/fighters/PlayerStatsDisplay.h"

#include "tests/support/GameFixture.h"

namespace rb {
namespace {

// A panel with every part; bars fill completely at 200 (health, stamina) and 100 (power).
constexpr const char* kPlayerStatsDisplayScene = R"({"objects": [
  {"id": 1, "name": "Panel", "components": [{"type": "PlayerStatsDisplay", "player2": PLAYER2,
    "xlock": 2, "xpBox": 3, "price": 4, "xpSlider": 5, "xpLevel": 6, "xpValue": 7,
    "health": 8, "healthUpgradeImg": 9, "healthText": 10, "power": 11, "powerUpgradeImg": 12,
    "powerText": 13, "stamina": 14, "staminaUpgradeImg": 15, "staminaText": 16, "unknown": 17,
    "NameText": 18, "maxHealth": 200, "maxPower": 100, "maxStamina": 200, "upgradePanel": 19,
    "healthUpgradeBtn": 20, "powerUpgradeBtn": 21, "maxedHp": 22, "maxedPower": 23,
    "healthUgratePriceText": 24, "powerUpgradePriceText": 25}]},
  {"id": 2, "name": "Lock", "parent": 1},
  {"id": 3, "name": "XpBox", "parent": 1},
  {"id": 4, "name": "Price", "parent": 1, "components": [{"type": "Text"}]},
  {"id": 5, "name": "XpSlider", "parent": 3, "components": [{"type": "Slider"}]},
  {"id": 6, "name": "XpLevel", "parent": 3, "components": [{"type": "Text"}]},
  {"id": 7, "name": "XpValue", "parent": 3, "components": [{"type": "Text"}]},
  {"id": 8, "name": "Health", "parent": 1, "components": [{"type": "Image"}]},
  {"id": 9, "name": "HealthNext", "parent": 1, "components": [{"type": "Image"}]},
  {"id": 10, "name": "HealthText", "parent": 1, "components": [{"type": "Text"}]},
  {"id": 11, "name": "Power", "parent": 1, "components": [{"type": "Image"}]},
  {"id": 12, "name": "PowerNext", "parent": 1, "components": [{"type": "Image"}]},
  {"id": 13, "name": "PowerText", "parent": 1, "components": [{"type": "Text"}]},
  {"id": 14, "name": "Stamina", "parent": 1, "components": [{"type": "Image"}]},
  {"id": 15, "name": "StaminaNext", "parent": 1, "components": [{"type": "Image"}]},
  {"id": 16, "name": "StaminaText", "parent": 1, "components": [{"type": "Text"}]},
  {"id": 17, "name": "Unknown", "parent": 1},
  {"id": 18, "name": "Name", "parent": 1, "components": [{"type": "Text", "text": "scene"}]},
  {"id": 19, "name": "Upgrades", "parent": 1},
  {"id": 20, "name": "HealthUp", "parent": 19},
  {"id": 21, "name": "PowerUp", "parent": 19},
  {"id": 22, "name": "HealthMax", "parent": 19, "active": false},
  {"id": 23, "name": "PowerMax", "parent": 19, "active": false},
  {"id": 24, "name": "HealthPrice", "parent": 20, "components": [{"type": "Text"}]},
  {"id": 25, "name": "PowerPrice", "parent": 21, "components": [{"type": "Text"}]}
]})";

// Load fills the shared fighter record, so a test that needs another value, such as a locked
// fighter, changes it after Load and before updatestats.
class PlayerStatsDisplayTest : public test::GameFixture {
 protected:
  // Makes the scene text valid JSON by replacing the bare word PLAYER2, whose length is the 7
  // passed to replace. The search is case-sensitive, so the lowercase player2 key is left alone.
  void Load(bool player2 = false) {
    std::string scene = kPlayerStatsDisplayScene;
    scene.replace(scene.find("PLAYER2"), 7, player2 ? "true" : "false");
    ASSERT_TRUE(LoadSceneText(scene));
    Frames(1);
    fighter.CharacterId = 2;
    fighter.Price = 1500;
    fighter.Locked = false;
    fighter.health = 100;
    fighter.power = 50;
    fighter.stamina = 80.5f;
  }
  PlayerStatsDisplay& panel() { return *Find("Panel")->GetComponent<PlayerStatsDisplay>(); }
  // The path is relative to Panel and must name an object that carries a Text, since the result is
  // dereferenced at once. Nested parts need their parent, as in XpBox/XpValue.
  std::string TextOf(const std::string& path) {
    return Find("Panel/" + path)->GetComponent<Text>()->text();
  }
  float FillOf(const std::string& path) {
    return Find("Panel/" + path)->GetComponent<Image>()->fillAmount();
  }
  // Takes the parents into account, so a child of a hidden box counts as hidden even when its own
  // flag is on.
  bool Shown(const std::string& path) { return Find("Panel/" + path)->activeInHierarchy(); }
  CharacterProperties fighter;
};

// A band includes its lower end and excludes its upper one: 99 is still level 0, 100 is already
// level 1.
TEST_F(PlayerStatsDisplayTest, ExperienceFallsIntoItsBand) {
  // The expected text counts from the start of the band: 250 lies between 100 and 500, which gives
  // 250 - 100 = 150 out of 500 - 100 = 400.
  struct Case {
    int xp, level, min, max;
    const char* text;
  };
  const Case cases[] = {
      {0, 0, 0, 100, "0/100"},
      {99, 0, 0, 100, "99/100"},
      {100, 1, 100, 500, "0/400"},
      {250, 1, 100, 500, "150/400"},
      {500, 2, 500, 2500, "0/2000"},
      {2499, 2, 500, 2500, "1999/2000"},
      {2500, 3, 2500, 5000, "0/2500"},
      {5000, 4, 5000, 10000, "0/5000"},
      {9999, 4, 5000, 10000, "4999/5000"},
      {10000, 5, 10000, 17500, "0/7500"},
      {17499, 5, 10000, 17500, "7499/7500"},
      {17500, 6, 17500, 25000, "0/7500"},
  };
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xp);
    panel().curXp = c.xp;
    panel().UpdateXp();
    EXPECT_EQ(panel().level, c.level);
    // The slider works in absolute experience, unlike the text: at 250 it runs from 100 to 500 and
    // stands at 250.
    const Slider& slider = *Find("Panel/XpBox/XpSlider")->GetComponent<Slider>();
    EXPECT_EQ(slider.minValue, static_cast<float>(c.min));
    EXPECT_EQ(slider.maxValue, static_cast<float>(c.max));
    EXPECT_EQ(slider.value(), static_cast<float>(c.xp));
    EXPECT_EQ(TextOf("XpBox/XpValue"), c.text);
    EXPECT_EQ(TextOf("XpBox/XpLevel"), std::to_string(c.level));
  }
}

// Experience below zero sets the level to 0 but leaves minXp and maxXp as they were. The first
// update at 250 supplies the band 100 to 500, which differs from level 0's own 0 to 100 and so
// proves that it was kept.
TEST_F(PlayerStatsDisplayTest, NegativeExperienceIsLevelZeroInTheBandBefore) {
  Load();
  panel().curXp = 250;
  panel().UpdateXp();
  panel().curXp = -5;
  panel().UpdateXp();
  EXPECT_EQ(panel().level, 0);
  EXPECT_EQ(panel().minXp, 100);
  EXPECT_EQ(panel().maxXp, 500);
}

// The next upgrade costs 100 * (level + 1), so level 4 shows 500. From level 5 the maxed sign
// replaces the control, yet the price text is still written, as 600 for level 5.
TEST_F(PlayerStatsDisplayTest, UpgradeRowsShowTheirPriceAndTheControlBelowTheTopLevel) {
  struct Case {
    int healthLevel, powerLevel;
    const char* healthPrice;
    const char* powerPrice;
    bool healthControl, powerControl;
  };
  const Case cases[] = {
      {0, 0, "100", "100", true, true},
      {5, 4, "600", "500", false, true},
      {7, 5, "800", "600", false, false},
  };
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.healthPrice);
    PlayerPrefs::SetInt("healthLevel2", c.healthLevel);
    PlayerPrefs::SetInt("powerLevel2", c.powerLevel);
    panel().updatestats(fighter, "", 0);
    EXPECT_EQ(TextOf("Upgrades/HealthUp/HealthPrice"), c.healthPrice);
    EXPECT_EQ(TextOf("Upgrades/PowerUp/PowerPrice"), c.powerPrice);
    EXPECT_EQ(Shown("Upgrades/HealthUp"), c.healthControl);
    EXPECT_EQ(Shown("Upgrades/HealthMax"), !c.healthControl);
    EXPECT_EQ(Shown("Upgrades/PowerUp"), c.powerControl);
    EXPECT_EQ(Shown("Upgrades/PowerMax"), !c.powerControl);
  }
}

// Health and stamina gain 20 per level and power gains 10: 100 + 2 * 20 = 140, 50 + 10 = 60 and
// 80.5 + 20 = 100.5. The preview bars add one more level before dividing by the panel's maximum,
// hence 160 / 200 for health.
TEST_F(PlayerStatsDisplayTest, BarsAddTheUpgradesAndPreviewTheNextOne) {
  Load();
  PlayerPrefs::SetInt("healthLevel2", 2);
  PlayerPrefs::SetInt("powerLevel2", 1);
  PlayerPrefs::SetInt("staminaLevel2", 1);
  panel().updatestats(fighter, "Brann", 0);
  EXPECT_EQ(TextOf("Price"), "1500");
  EXPECT_EQ(TextOf("HealthText"), "140");
  EXPECT_EQ(TextOf("PowerText"), "60");
  EXPECT_EQ(TextOf("StaminaText"), "100.5");
  EXPECT_FLOAT_EQ(FillOf("Health"), 140.0f / 200);
  EXPECT_FLOAT_EQ(FillOf("HealthNext"), 160.0f / 200);
  EXPECT_FLOAT_EQ(FillOf("Power"), 60.0f / 100);
  EXPECT_FLOAT_EQ(FillOf("PowerNext"), 70.0f / 100);
  EXPECT_FLOAT_EQ(FillOf("StaminaNext"), 120.5f / 200);
  EXPECT_EQ(TextOf("Name"), "Brann");
  EXPECT_FALSE(Shown("Unknown"));
  EXPECT_FALSE(Shown("Lock"));
  EXPECT_TRUE(Shown("XpBox"));
  EXPECT_TRUE(Shown("Upgrades"));
}

TEST_F(PlayerStatsDisplayTest, ALockedFighterShowsTheLockAndNoUpgrades) {
  Load();
  fighter.Locked = true;
  panel().updatestats(fighter, "", 0);
  EXPECT_TRUE(Shown("Lock"));
  EXPECT_FALSE(Shown("XpBox"));
  EXPECT_FALSE(Shown("Upgrades"));
  // The controls' own flags are checked because the hidden Upgrades parent would already make
  // Shown return false for them.
  EXPECT_FALSE(Find("Panel/Upgrades/HealthUp")->activeSelf());
  EXPECT_FALSE(Find("Panel/Upgrades/PowerUp")->activeSelf());
  EXPECT_EQ(TextOf("Name"), "scene");  // an empty name leaves the label
}

// Stored levels are ignored on this panel: with level 3 in both, health would otherwise read 160
// and power 80. The fighter is locked on purpose, since that would hide XpBox and show Lock on the
// first player's panel.
TEST_F(PlayerStatsDisplayTest, TheOpponentsPanelShowsBaseValuesAndNeverTheLock) {
  Load(/*player2=*/true);
  PlayerPrefs::SetInt("healthLevel2", 3);
  PlayerPrefs::SetInt("powerLevel2", 3);
  fighter.Locked = true;
  panel().updatestats(fighter, "", 0);
  EXPECT_EQ(TextOf("HealthText"), "100");
  EXPECT_EQ(TextOf("PowerText"), "50");
  EXPECT_FLOAT_EQ(FillOf("Health"), 100.0f / 200);
  EXPECT_FLOAT_EQ(FillOf("HealthNext"), 1.0f);  // previews untouched
  EXPECT_FALSE(Shown("Lock"));
  EXPECT_TRUE(Shown("XpBox"));
}

}  // namespace
}  // namespace rb
