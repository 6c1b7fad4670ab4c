/*
 * Checks how the free spin is granted, spent and timed. A flag and a tick-count stamp in
 * PlayerPrefs carry the state: they decide whether the free or the paid button shows, and the
 * label counts down what is left of the wait. Load builds the scene, the tests act on the manager,
 * and where hours must pass they move the engine's wall clock by hand instead of running frames.
 * The wheel takes part too, since a free spin asked for while it turns is not spent.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/WallClock.h"

#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"

#include "game/career/SpinManager.h"
#include "game/career/SpinWheel.h"

#include "tests/support/GameFixture.h"

namespace rb {
namespace {

// A wallet, the wheel (one prize of 10 coins) in its panel, the two spin buttons, the countdown
// and the manager, with a free spin every 6 hours.
constexpr const char* kSpinManagerScene = R"({"objects": [
  {"id": 1, "name": "Wallet", "components": [{"type": "CurrencyManager"}]},
  {"id": 2, "name": "Panel", "components": [{"type": "RectTransform"}]},
  {"id": 3, "name": "Wheel", "parent": 2, "components": [{"type": "SpinWheel",
    "prize": [{"_name": "Coins", "value": 10}], "animationCurves": ["EaseOutCubic"]}]},
  {"id": 4, "name": "Free", "parent": 2},
  {"id": 5, "name": "Paid", "parent": 2, "active": false},
  {"id": 6, "name": "Time", "parent": 2, "components": [{"type": "Text"}]},
  {"id": 7, "name": "Manager", "components": [{"type": "SpinManager", "FreeSpinBtn": 4,
    "SpinBtn": 5, "timeText": 6, "TimeToOpen": 21600000, "_spinPanel": 2, "_spinWheel": 3}]}]})";

class SpinManagerTest : public test::GameFixture {
 protected:
  // The single frame lets the manager write its first stamp. Tests that compare the stamp with
  // NowTicks do so before running another frame, while the clock still stands at the same tick.
  SpinManager& Load() {
    EXPECT_TRUE(LoadSceneText(kSpinManagerScene));
    Frames(1);
    return *Find("Manager")->GetComponent<SpinManager>();
  }
  std::string TimeText() { return Find("Panel/Time")->GetComponent<Text>()->text(); }
  bool FreeShows() { return Find("Panel/Free")->activeSelf(); }
  SpinWheel& Wheel() { return *Find("Panel/Wheel")->GetComponent<SpinWheel>(); }
  std::string NowTicks() { return std::to_string(engine_->clock().Now().ticks()); }
};

TEST_F(SpinManagerTest, TheFreeSpinIsThereAtFirstAndComesBackAfterTheWait) {
  SpinManager& manager = Load();
  EXPECT_EQ(PlayerPrefs::GetInt("hasFreeSpin"), 1);
  EXPECT_EQ(PlayerPrefs::GetString("lastFreeSpinUsed"), NowTicks()) << "the first start";
  EXPECT_TRUE(FreeShows());
  manager.UseFreeSpin();
  EXPECT_TRUE(Wheel().spinning);
  EXPECT_EQ(PlayerPrefs::GetInt("hasFreeSpin"), 1 - 1);
  EXPECT_FALSE(FreeShows());
  EXPECT_TRUE(Find("Panel/Paid")->activeSelf());
  Frames(1);
  EXPECT_EQ(TimeText(), "5h 59m 59s");
  // 2h 56m 50s off a wait of 6h leaves 3h 03m 10s, and the frames run since the spin take it just
  // below that, hence 09. Minutes and seconds are padded to two digits, hours are not.
  engine_->clock().Advance(2 * 3600 + 56 * 60 + 50);
  Frames(1);
  EXPECT_EQ(TimeText(), "3h 03m 09s");
  // The two jumps add up to 6h 00m 01s, one second past the wait.
  engine_->clock().Advance(3 * 3600 + 3 * 60 + 11);
  RunFor(0.1);
  EXPECT_TRUE(FreeShows());
  EXPECT_FALSE(Find("Panel/Paid")->activeSelf());
  EXPECT_EQ(TimeText(), "00:00:00");
}

TEST_F(SpinManagerTest, AClockSetBackKeepsTheFullWaitAndNeverCountsBelowZero) {
  SpinManager& manager = Load();
  manager.UseFreeSpin();
  RunFor(13);
  // The stamp now lies almost 30 days ahead of the clock. Negative elapsed time counts as none, so
  // the label stays at the full 6h instead of growing by 30 days.
  engine_->clock().Advance(-30 * 24 * 3600.0);
  RunFor(1);
  EXPECT_FALSE(FreeShows()) << "going back in time is no free spin";
  EXPECT_EQ(TimeText(), "6h 00m 00s");
  EXPECT_FALSE(manager.HasFreeSpin());
  engine_->clock().Advance(30 * 24 * 3600.0 + 6 * 3600.0 + 1);
  RunFor(0.1);
  EXPECT_TRUE(FreeShows());
}

TEST_F(SpinManagerTest, AFreeSpinAskedForWhileTheWheelTurnsIsKept) {
  SpinManager& manager = Load();
  manager.UsePaidSpin();
  ASSERT_TRUE(Wheel().spinning);
  const std::string stamp = PlayerPrefs::GetString("lastFreeSpinUsed");
  // Without this minute a stamp wrongly rewritten by the refused request could equal the old one
  // and go unnoticed.
  engine_->clock().Advance(60);
  manager.UseFreeSpin();
  EXPECT_EQ(PlayerPrefs::GetInt("hasFreeSpin"), 1);
  EXPECT_EQ(PlayerPrefs::GetString("lastFreeSpinUsed"), stamp);
  EXPECT_TRUE(FreeShows());
  RunFor(12.1);
  manager.UseFreeSpin();
  EXPECT_TRUE(Wheel().spinning);
  EXPECT_EQ(PlayerPrefs::GetInt("hasFreeSpin"), 0);
}

TEST_F(SpinManagerTest, AStoredStampThatIsNotATickCountCountsAsAbsent) {
  // Among these are plain words, a negative number, trailing letters and a number too large for 64
  // bits. With the flag at 0, a damaged stamp restarts the full wait from now and grants no spin.
  for (const char* damaged : {"yesterday", "-5", "12abc", "", "99999999999999999999999"}) {
    SCOPED_TRACE(damaged);
    PlayerPrefs::SetString("lastFreeSpinUsed", damaged);
    PlayerPrefs::SetInt("hasFreeSpin", 0);
    log_.Clear();
    Load();
    EXPECT_EQ(log_.Count("is not a tick count; counted as absent."), 1);
    EXPECT_EQ(PlayerPrefs::GetString("lastFreeSpinUsed"), NowTicks());
    EXPECT_FALSE(FreeShows());
    RunFor(0.1);
    EXPECT_EQ(TimeText(), "5h 59m 59s");
  }
}

}  // namespace
}  // namespace rb
