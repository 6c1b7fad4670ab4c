/*
 * Tests the debug button that freezes the battle camera. Each press flips `freezeCamera` on the
 * current FightingConfig and logs the camera's name, but only if the scene has a BattleCamera. A
 * frame runs before the first press so that the config and the button have started.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"

#include "fighting/FightingConfig.h"

#include "game/effects/freeephy.h"

#include "tests/support/GameFixture.h"

namespace rb {
namespace {

class FreezeCameraTest : public test::GameFixture {};

TEST_F(FreezeCameraTest, EachPressFlipsTheBattleCamerasFreezeAndNamesTheCamera) {
  // The camera's object is inactive, so the button has to find it in that state too.
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Config", "components": [{"type": "FightingConfig"}]},
    {"id": 2, "name": "StageCamera", "active": false, "components": [{"type": "BattleCamera"}]},
    {"id": 3, "name": "Debug", "components": [{"type": "freeephy"}]}]})"))
      << engine_->failure();
  Frames(1);
  freeephy& button = *Find("Debug")->GetComponent<freeephy>();
  // The flag starts out false, so three presses give true, false, true.
  for (bool frozen : {true, false, true}) {
    button.freezphy();
    EXPECT_EQ(FightingConfig::Current()->freezeCamera, frozen);
  }
  EXPECT_EQ(log_.Count("StageCamera"), 3);
}

TEST_F(FreezeCameraTest, WithoutABattleCameraNothingChanges) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Config", "components": [{"type": "FightingConfig"}]},
    {"id": 3, "name": "Debug", "components": [{"type": "freeephy"}]}]})"))
      << engine_->failure();
  Frames(1);
  // The press is refused as a whole: one message and an unchanged flag.
  Find("Debug")->GetComponent<freeephy>()->freezphy();
  EXPECT_FALSE(FightingConfig::Current()->freezeCamera);
  EXPECT_EQ(log_.Count("no battle camera in the scene"), 1);
}

}  // namespace
}  // namespace rb
