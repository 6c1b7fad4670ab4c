/*
 * Lets an arrow slide over five bonus buttons in a running scene and checks what stopping it pays.
 * Touching a button makes it the arrow's last one and updates the label; stopping reads that
 * button, adds its bonus to the wallet and to both totals on the victory screen, and closes the
 * pop-up a second later. Tests load the scene, run frames until a chosen button is touched, and
 * then stop the arrow. The wallet opens with 100 coins, so each expected balance is 100 plus the
 * bonuses paid so far.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"

#include "engine/ui/Text.h"

#include "game/career/ArrowTrigger.h"
#include "game/core/CurrencyManager.h"

#include "tests/support/GameFixture.h"

namespace rb {
namespace {

// A wallet, a victory screen that paid 600 coins, and its bonus pop-up: five bonus buttons
// R_0..R_4 120 reference pixels apart round the centre, and the arrow sliding over them from
// x -300 to 300 in 3 s and back; "Next" is the panel after the pop-up.
std::string BonusScene() {
  // Centres lie at -240, -120, 0, 120 and 240. With a width of 100, R_0 begins at x -290, while
  // the 16 wide arrow starting at -300 reaches only to -292, so it touches nothing at the start.
  // The gap between neighbours is 20, wider than the arrow, so it never touches two at once.
  std::string buttons;
  for (int i = 0; i < 5; ++i) {
    // Each entry starts with a comma because the list is appended after the last fixed object. Ids
    // from 20 up keep clear of the fixed ids 1 to 9.
    buttons += R"(, {"id": )" + std::to_string(20 + i) + R"(, "name": "R_)" + std::to_string(i) +
               R"(", "tag": "WinSquare", "parent": 4, "components": [
        {"type": "RectTransform", "anchoredPosition": [)" +
               std::to_string(-240 + 120 * i) + R"(, 0], "sizeDelta": [100, 60]},
        {"type": "BoxCollider2D", "isTrigger": true, "size": [100, 60]}]})";
  }
  return R"({"objects": [
    {"id": 1, "name": "Wallet", "components": [{"type": "CurrencyManager"}]},
    {"id": 2, "name": "Canvas", "components": [{"type": "Canvas"},
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]},
    {"id": 3, "name": "Victory", "parent": 2, "components": [{"type": "RectTransform"},
      {"type": "DefaultCongratulationsScreen", "rewardText": 6, "ExtraTotalPrizeText": 7,
       "RewardCoins": 600, "TotalCoins": 600, "PopupPanel": 4, "PaneltoActive": 8}]},
    {"id": 4, "name": "Popup", "parent": 3, "components": [{"type": "RectTransform"}]},
    {"id": 5, "name": "Arrow", "parent": 4, "position": [-300, 0, 0], "components": [
      {"type": "RectTransform", "sizeDelta": [16, 90]},
      {"type": "Rigidbody2D", "bodyType": "Kinematic"}, {"type": "BoxCollider2D", "size": [16, 90]},
      {"type": "Animation", "playAutomatically": true, "clips": [{"name": "slide",
        "wrapMode": "PingPong", "tracks": [{"property": "localPosition", "keys": [
          {"time": 0, "value": [-300, 0, 0]}, {"time": 3, "value": [300, 0, 0]}]}]}]},
      {"type": "ArrowTrigger", "rewardText": 9,
       "rewards": ["+200", "+300", "+400", "+500", "+600"]}]},
    {"id": 6, "name": "Reward", "parent": 3, "components": [{"type": "Text", "text": "600"}]},
    {"id": 7, "name": "Total", "parent": 4, "components": [{"type": "Text", "text": "600"}]},
    {"id": 8, "name": "Next", "parent": 3, "active": false},
    {"id": 9, "name": "Label", "parent": 4, "components": [{"type": "Text", "text": "?"}]})" +
         buttons + "]}";
}

class ArrowTriggerTest : public test::GameFixture {
 protected:
  ArrowTrigger& Load() {
    // EXPECT is used because ASSERT can't return from a function that yields a reference. On
    // failure the engine's own reason is printed.
    EXPECT_TRUE(LoadSceneText(BonusScene())) << engine_->failure();
    Frames(1);
    return *Find("Canvas/Victory/Popup/Arrow")->GetComponent<ArrowTrigger>();
  }
  std::string TextOf(const std::string& path) { return Find(path)->GetComponent<Text>()->text(); }
  // Runs until the arrow last touched `button`.
  void RunUntilTouched(ArrowTrigger& arrow, const std::string& button) {
    // The limit turns a missed button into a failure instead of an endless loop. The check comes
    // before the frame, so a button that is already the last one touched returns at once, and the
    // handle is tested before its name is read because it is empty until the first touch.
    for (int frame = 0; frame < 600; ++frame) {
      if (arrow.lastCollidedButton && arrow.lastCollidedButton->name() == button) return;
      Frames(1);
    }
    FAIL() << "the arrow never touched " << button;
  }
};

TEST_F(ArrowTriggerTest, StoppedAfterTouchingR2ItPays400AndBothTextsShowTheBattlePlus400) {
  ArrowTrigger& arrow = Load();
  RunUntilTouched(arrow, "R_2");
  EXPECT_EQ(TextOf("Canvas/Victory/Popup/Label"), "+400");
  RunFor(0.1);  // the arrow leaves the button; it is still the last one touched
  arrow.OnStopButtonClick();
  EXPECT_EQ(CurrencyManager::instance->GetCoins(), 100 + 400);
  // The battle's 600 plus the bonus of 400. The wallet gets only the 400, since the scene starts
  // the screen with its 600 coins without paying them in.
  EXPECT_EQ(TextOf("Canvas/Victory/Reward"), "1000");
  EXPECT_EQ(TextOf("Canvas/Victory/Popup/Total"), "1000");
  EXPECT_EQ(TextOf("Canvas/Victory/Popup/Label"), "+400");
  arrow.OnStopButtonClick();
  // One second is about when the pop-up closes, so the presses cover both the moment after the
  // payout and the time around the closing.
  RunFor(1);
  arrow.OnStopButtonClick();
  EXPECT_EQ(CurrencyManager::instance->GetCoins(), 100 + 400) << "one bonus per pop-up";
}

TEST_F(ArrowTriggerTest, StoppedBeforeTouchingAnyButtonItPaysNothing) {
  ArrowTrigger& arrow = Load();
  ASSERT_FALSE(arrow.lastCollidedButton);
  arrow.OnStopButtonClick();
  // Three seconds is one whole slide from -300 to 300, so an arrow that still moved would have
  // crossed the five buttons by then.
  RunFor(3);
  EXPECT_FALSE(arrow.lastCollidedButton) << "a stopped arrow stays where it is";
  EXPECT_EQ(CurrencyManager::instance->GetCoins(), 100);
  EXPECT_EQ(TextOf("Canvas/Victory/Popup/Label"), "?");
  EXPECT_EQ(TextOf("Canvas/Victory/Reward"), "600");
}

TEST_F(ArrowTriggerTest, APaidArrowClosesThePopupASecondLaterAndStartsAfreshWhenShownAgain) {
  ArrowTrigger& arrow = Load();
  RunUntilTouched(arrow, "R_0");
  arrow.ShowRewardedVideo();
  // The opening 100 plus 200 for R_0: this call pays at once, as the stop button does.
  EXPECT_EQ(CurrencyManager::instance->GetCoins(), 300);
  // The checks at 0.9 s and 1.1 s bracket the one second delay.
  RunFor(0.9);
  EXPECT_TRUE(Find("Canvas/Victory/Popup")->activeSelf());
  RunFor(0.2);
  EXPECT_FALSE(Find("Canvas/Victory/Popup")->activeSelf());
  EXPECT_TRUE(Find("Canvas/Victory/Next")->activeSelf());
  // The next win shows the pop-up again: a new bonus can be paid.
  Find("Canvas/Victory/Popup")->SetActive(true);
  // No frame has run since the pop-up came back, so the reset has to happen in the activation
  // itself. `arrow` is still valid because the pop-up was only hidden, not destroyed.
  EXPECT_FALSE(arrow.lastCollidedButton);
  EXPECT_EQ(TextOf("Canvas/Victory/Popup/Label"), "?");
  RunUntilTouched(arrow, "R_1");
  arrow.OnStopButtonClick();
  // 300 from before plus 300 for R_1.
  EXPECT_EQ(CurrencyManager::instance->GetCoins(), 600);
}

TEST_F(ArrowTriggerTest, ButtonIndexComesFromTheName) {
  Load();
  EXPECT_EQ(ArrowTrigger::GetButtonIndex(*Find("Canvas/Victory/Popup/R_3")), 3);
  // A name without a button number gives -1, which is no valid index.
  EXPECT_EQ(ArrowTrigger::GetButtonIndex(*Find("Canvas/Victory/Next")), -1);
  // Bonuses rise by 100 from 200, so index 4 gives 200 + 4 * 100 = 600, matching the last label in
  // the scene.
  EXPECT_EQ(ArrowTrigger::BonusFor(4), 600);
}

}  // namespace
}  // namespace rb
