/*
 * Checks how the button lists are filled: a list left empty in the scene collects active objects
 * by tag, while a list set there is kept.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"

#include "game/career/BattleBtns.h"

#include "tests/support/GameFixture.h"

namespace rb {
namespace {

class BattleBtnsTest : public test::GameFixture {};

TEST_F(BattleBtnsTest, EmptyListsTakeTheActiveTaggedObjectsAndSetListsStay) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Found", "components": [{"type": "BattleBtns"}]},
    {"id": 2, "name": "Set", "components": [{"type": "BattleBtns", "StaminaBtns": [7]}]},
    {"id": 3, "name": "Power1", "tag": "PowerBtn"},
    {"id": 4, "name": "Power2", "tag": "PowerBtn"},
    {"id": 5, "name": "PowerOff", "tag": "PowerBtn", "active": false},
    {"id": 6, "name": "Stamina1", "tag": "StaminaBtn"},
    {"id": 7, "name": "Chosen"}]})"));
  Frames(1);
  const BattleBtns& found = *Find("Found")->GetComponent<BattleBtns>();
  // Power1 and Power2 match, in scene order; PowerOff has the same tag but is inactive, so it is
  // left out.
  ASSERT_EQ(found.PowerBtns.size(), 2u);
  EXPECT_EQ(found.PowerBtns[0].get(), Find("Power1"));
  EXPECT_EQ(found.PowerBtns[1].get(), Find("Power2"));
  ASSERT_EQ(found.StaminaBtns.size(), 1u);
  EXPECT_EQ(found.StaminaBtns[0].get(), Find("Stamina1"));
  const BattleBtns& set = *Find("Set")->GetComponent<BattleBtns>();
  // Each list is decided by itself: only StaminaBtns was set here, so PowerBtns is still collected
  // by tag.
  EXPECT_EQ(set.PowerBtns.size(), 2u);
  ASSERT_EQ(set.StaminaBtns.size(), 1u);
  EXPECT_EQ(set.StaminaBtns[0].get(), Find("Chosen"));
}

}  // namespace
}  // namespace rb
