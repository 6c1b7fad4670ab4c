/*
 * Checks how a fighter's record reads ownership, experience and clothing from the preference
 * store, and how browsing, buying and wearing change the model and the store. Load builds the
 * scene and runs one frame, after which the tests call the record directly and compare its return
 * value, its index fields, the visible pieces and the stored keys. Status values recur throughout:
 * 0 is not owned, 1 is owned but not worn, 2 is owned and worn. Clothing indexes are read when the
 * model starts, so worn keys must be stored before Load, while ownership keys may be stored after
 * it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"

#include "engine/render/MeshRenderer.h"
#include "engine/store/PlayerPrefs.h"

#include "game/core/CurrencyManager.h"
#include "game/fighters/CharacterProperties.h"

#include "tests/support/GameFixture.h"

namespace rb {
namespace {

// Fighter 3 with three tops (the current index starts from the store), two hairs, one-mesh
// bottoms with two materials, no gloves or shoes; and a wallet.
constexpr const char* kCharacterPropertiesScene = R"({"objects": [
  {"id": 1, "name": "Wallet", "components": [{"type": "CurrencyManager"}]},
  {"id": 2, "name": "Fighter", "components": [{"type": "CharacterProperties", "CharacterId": 3,
    "Price": 700, "health": 120, "stamina": 90, "power": 110, "Tops": [10, 11, 12],
    "Hairs": [20, 21], "Bottoms": [30, 30], "useOnly1Bottom": true, "onlyBottom": 30,
    "onlyBottomMats": [{"color": "#FF0000"}, {"color": "#0000FF"}], "player2": PLAYER2}]},
  {"id": 10, "name": "Top0", "parent": 2, "active": false},
  {"id": 11, "name": "Top1", "parent": 2, "active": false},
  {"id": 12, "name": "Top2", "parent": 2, "active": false},
  {"id": 20, "name": "Hair0", "parent": 2, "active": true},
  {"id": 21, "name": "Hair1", "parent": 2, "active": false},
  {"id": 30, "name": "Bottom", "parent": 2, "components": [{"type": "MeshRenderer",
    "mesh": "Cube"}]}
]})";

class CharacterPropertiesTest : public test::GameFixture {
 protected:
  // Builds the scene afresh, which also sets the clothing indexes again. It returns void because
  // the fatal assertion inside it needs that.
  void Load(bool player2 = false) {
    std::string scene = kCharacterPropertiesScene;
    // The scene text is not valid JSON until this marker is replaced. The search is
    // case-sensitive, so it skips the lower-case "player2" key in front of it, and 7 is the
    // marker's length.
    scene.replace(scene.find("PLAYER2"), 7, player2 ? "true" : "false");
    ASSERT_TRUE(LoadSceneText(scene));
    Frames(1);
  }
  CharacterProperties& fighter() { return *Find("Fighter")->GetComponent<CharacterProperties>(); }
  bool Shown(const std::string& piece) { return Find("Fighter/" + piece)->activeSelf(); }
  // Slot numbers as the record's methods take them. Slot 3, the gloves, is not named here because
  // this fighter has none.
  static constexpr int kHairs = 0, kTops = 1, kBottoms = 2, kShoes = 4;
};

// The colon keeps fighter id and piece index apart: without it, fighter 1 with piece 12 and
// fighter 11 with piece 2 would share a key. A slot number outside the five gives an empty worn
// key.
TEST_F(CharacterPropertiesTest, StoreKeysPutTheIdAfterTheStem) {
  struct Case {
    std::string key, expected;
  };
  const Case cases[] = {
      {CharacterProperties::OwnedKey(3), "u3"},
      {CharacterProperties::XpKey(12), "xp12"},
      {CharacterProperties::HealthLevelKey(3), "healthLevel3"},
      {CharacterProperties::PowerLevelKey(3), "powerLevel3"},
      {CharacterProperties::StaminaLevelKey(3), "staminaLevel3"},
      {CharacterProperties::WornKey(0, 3), "_hairs3"},
      {CharacterProperties::WornKey(3, 3), "_gloves3"},
      {CharacterProperties::WornKey(5, 3), ""},
      {CharacterProperties::PieceOwnedKey(1, 3, 2), "U_tops3:2"},
      {CharacterProperties::PieceOwnedKey(4, 0, 10), "U_shoes0:10"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.key, c.expected);
}

TEST_F(CharacterPropertiesTest, OwnershipAndExperienceComeFromTheStore) {
  Load();
  EXPECT_TRUE(fighter().Locked);
  EXPECT_EQ(fighter().xp, 0);
  PlayerPrefs::SetInt("u3", 1);
  PlayerPrefs::SetInt("xp3", 250);
  // Ownership and experience are copied into fields, so a store changed after the start shows up
  // once this call reads it again.
  fighter().chkcars();
  EXPECT_FALSE(fighter().Locked);
  EXPECT_EQ(fighter().xp, 250);
  // The starter is owned on a fresh store.
  fighter().CharacterId = 0;
  fighter().chkcars();
  EXPECT_FALSE(fighter().Locked);
}

TEST_F(CharacterPropertiesTest, StartDressesTheModelInItsWornPiecesUnlessItIsTheOpponent) {
  PlayerPrefs::SetInt("_tops3", 9);  // beyond the pieces: the last shows
  PlayerPrefs::SetInt("_hairs3", -2);
  // The stored indexes stay the same for both passes, so the flag alone makes the difference.
  for (bool player2 : {false, true}) {
    SCOPED_TRACE(player2);
    Load(player2);
    EXPECT_EQ(Shown("Top2"), !player2);
    EXPECT_FALSE(Shown("Top0"));
    EXPECT_TRUE(Shown("Hair0"));
    // The index keeps the stored 9 although piece 2 is the one displayed; clamping applies to what
    // is shown, not to the field. The opponent does not read the store and stays at 0.
    EXPECT_EQ(fighter().tNumber, player2 ? 0 : 9);
  }
}

TEST_F(CharacterPropertiesTest, SteppingStopsAtTheEndsAndReportsTheStatus) {
  Load();
  // Piece 1 becomes owned while no worn key exists, which leaves piece 0 as the worn one.
  PlayerPrefs::SetInt("U_tops3:1", 1);
  EXPECT_EQ(fighter().Previous(kTops), 2);  // piece 0: owned and worn
  EXPECT_EQ(fighter().tNumber, 0);
  EXPECT_EQ(fighter().Next(kTops), 1);  // bought, not worn
  EXPECT_TRUE(Shown("Top1"));
  EXPECT_EQ(fighter().Next(kTops), 0);  // not bought
  // The index was already 2, the last of three pieces, so this step stays there and reports the
  // same status again.
  EXPECT_EQ(fighter().Next(kTops), 0);
  EXPECT_EQ(fighter().tNumber, 2);
  EXPECT_TRUE(Shown("Top2"));
  EXPECT_EQ(fighter().Next(kShoes), 0);  // an empty slot: index -1, owned by no key
  EXPECT_EQ(fighter().sNumber, -1);
  // A slot number that does not exist reports 1, the same as an owned piece, and does so for both
  // stepping and checking.
  EXPECT_EQ(fighter().Next(7), 1);
  EXPECT_EQ(fighter().checkStatus(-1), 1);
}

TEST_F(CharacterPropertiesTest, BuyingNeedsMoreThanThePriceAndDoesNotWear) {
  struct Case {
    int balance;
    int piece;
    int bought;
    int balanceAfter;
  };
  // A piece costs 50 times its index, so piece 2 costs 100. A balance of exactly 100 is refused,
  // 101 buys it and leaves 1, and 500 leaves 400.
  const Case cases[] = {{100, 2, 0, 100}, {101, 2, 1, 1}, {500, 2, 1, 400}, {0, 1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.balance) + " for piece " + std::to_string(c.piece));
    Load();
    // An earlier case may have bought this piece, so ownership is set back to 0 before the balance
    // is set.
    PlayerPrefs::SetInt("U_tops3:" + std::to_string(c.piece), 0);
    PlayerPrefs::SetInt("Coins", c.balance);
    // The index is assigned directly instead of stepping to it, and after Load, which would
    // otherwise overwrite it from the store.
    fighter().tNumber = c.piece;
    EXPECT_EQ(fighter().getPrice(kTops), 50 * c.piece);
    EXPECT_EQ(fighter().UnlockItem(kTops), c.bought);
    EXPECT_EQ(CurrencyManager::instance->GetCoins(), c.balanceAfter);
    EXPECT_EQ(PlayerPrefs::GetInt("U_tops3:" + std::to_string(c.piece), 0), c.bought);
    // The worn key must still be absent: a purchase records ownership and leaves wearing to a
    // separate call.
    EXPECT_FALSE(PlayerPrefs::HasKey("_tops3"));
    EXPECT_EQ(fighter().checkStatus(kTops), c.bought);
  }
  EXPECT_EQ(fighter().UnlockItem(9), 1);
}

TEST_F(CharacterPropertiesTest, BuyingAnOwnedPieceCostsNothing) {
  Load();
  PlayerPrefs::SetInt("Coins", 500);
  PlayerPrefs::SetInt("U_tops3:2", 1);
  // The two pieces are owned for different reasons: piece 0 needs no key, piece 2 has its key
  // stored above.
  for (int piece : {0, 2}) {
    SCOPED_TRACE(piece);
    fighter().tNumber = piece;
    EXPECT_EQ(fighter().UnlockItem(kTops), 1);
    EXPECT_EQ(CurrencyManager::instance->GetCoins(), 500);
  }
  // Treating piece 0 as owned must not write a key for it as a side effect.
  EXPECT_FALSE(PlayerPrefs::HasKey("U_tops3:0"));
}

TEST_F(CharacterPropertiesTest, APieceTheSlotDoesNotHaveIsNeitherPricedNorSold) {
  struct Case {
    const char* what;
    int item;
    int index;  // set after Next on the empty shoes, or on the three tops
    std::string key;
  };
  const Case cases[] = {
      {"an empty slot", kShoes, -1, "U_shoes3:-1"},
      {"a stored index past the last piece", kTops, 9, "U_tops3:9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load();
    // The balance is far above 450, which index 9 would cost at 50 a step, so the refusal must
    // come from the missing piece and not from a lack of coins.
    PlayerPrefs::SetInt("Coins", 1000);
    // The empty slot reaches -1 by stepping, as a player would; the index past the end is assigned
    // directly.
    if (c.item == kShoes) {
      fighter().Next(kShoes);
      ASSERT_EQ(fighter().sNumber, -1);
    } else {
      fighter().tNumber = c.index;
    }
    EXPECT_EQ(fighter().getPrice(c.item), 0);
    EXPECT_EQ(fighter().UnlockItem(c.item), 0);
    EXPECT_EQ(CurrencyManager::instance->GetCoins(), 1000);
    EXPECT_FALSE(PlayerPrefs::HasKey(c.key));
    EXPECT_TRUE(log_.Contains("has no piece " + std::to_string(c.index)));
  }
}

TEST_F(CharacterPropertiesTest, WearingStoresTheCurrentPiece) {
  Load();
  fighter().Next(kHairs);
  EXPECT_EQ(fighter().SelectItem(kHairs), 0);  // wearing does not check ownership
  EXPECT_EQ(PlayerPrefs::GetInt("_hairs3", -1), 1);
  PlayerPrefs::SetInt("U_hairs3:1", 1);
  // The worn key was stored before the piece was owned, and the status was 0 then. Ownership is
  // considered first, so the same worn piece turns into 2 once its key exists.
  EXPECT_EQ(fighter().checkStatus(kHairs), 2);
  EXPECT_EQ(fighter().SelectItem(6), 1);
}

// Both bottom entries point to the same object, so the index selects a material and not an object:
// 0 is red and 1 is blue. Hiding the previous piece in the usual way would hide the only mesh.
TEST_F(CharacterPropertiesTest, OneMeshBottomsSwapTheMaterialOnly) {
  Load();
  const MeshRenderer& bottom = *Find("Fighter/Bottom")->GetComponent<MeshRenderer>();
  EXPECT_EQ(bottom.materials.at(0).color.r, 1);
  fighter().Next(kBottoms);
  EXPECT_EQ(bottom.materials.at(0).color.b, 1);
  EXPECT_EQ(bottom.materials.at(0).color.r, 0);
  // An index below zero selects the first material, bringing red back.
  fighter().SelectBottoms(-4);
  EXPECT_EQ(bottom.materials.at(0).color.r, 1);
  EXPECT_TRUE(Shown("Bottom"));
}

TEST_F(CharacterPropertiesTest, CopyStatsTakesTheStatsButNotExperienceOrClothing) {
  Load();
  // Fighter 3 starts locked because its ownership key is not stored. Changing the field shows that
  // the copy takes the current value and does not look in the store.
  fighter().Locked = false;
  CharacterProperties copy;
  // Values that differ from the source's 0 are planted, so an unwanted copy of experience or
  // clothing index would be noticed.
  copy.xp = 42;
  copy.tNumber = 2;
  copy.CopyStats(fighter());
  EXPECT_EQ(copy.CharacterId, 3);
  EXPECT_EQ(copy.Price, 700);
  EXPECT_FALSE(copy.Locked);
  EXPECT_FLOAT_EQ(copy.health, 120);
  EXPECT_FLOAT_EQ(copy.stamina, 90);
  EXPECT_FLOAT_EQ(copy.power, 110);
  EXPECT_EQ(copy.xp, 42);
  EXPECT_EQ(copy.tNumber, 2);
  EXPECT_TRUE(copy.Tops.empty());
}

}  // namespace
}  // namespace rb
