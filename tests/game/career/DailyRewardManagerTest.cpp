/*
 * Checks when the reward calendar offers a day, what a claim stores and what the countdown says
 * meanwhile. The calendar's memory is two stored values: the zero-based day last claimed and the
 * time of that claim as text. Tests either put values there before showing the calendar or make a
 * claim first, and then move the engine's clock by hand. A reward falls due exactly 24 hours after
 * the stored time; until then a claim must change nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"

#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"

#include "game/career/DailyRewardManager.h"

#include "tests/support/GameFixture.h"

namespace rb {
namespace {

// The calendar with two of its days (enough for the rule), its claim button, countdown and chest.
constexpr const char* kCalendarScene = R"({"objects": [
  {"id": 1, "name": "Wallet", "components": [{"type": "CurrencyManager"}]},
  {"id": 2, "name": "Calendar", "components": [{"type": "DailyRewardManager",
    "TimeRemainingText": 4, "reaminigTime": 3, "ClaimBtn": 5, "_dailyRewards": [6, 7],
    "_Rewardbox": 9}]},
  {"id": 3, "name": "Countdown", "parent": 2, "active": false},
  {"id": 4, "name": "Time", "parent": 3, "components": [{"type": "Text"}]},
  {"id": 5, "name": "Claim", "parent": 2, "active": false},
  {"id": 6, "name": "Day1", "parent": 2, "components": [{"type": "DailyReward", "id": 0, "rewardCount": 100}]},
  {"id": 7, "name": "Day2", "parent": 2, "components": [{"type": "DailyReward", "id": 1, "rewardCount": 150}]},
  {"id": 9, "name": "Chest", "active": false, "components": [{"type": "RewardBox"}]}
]})";

class DailyRewardManagerTest : public test::GameFixture {
 protected:
  // Stored values have to be in place before this call. In a loop it replaces the scene, so the
  // calendar must be looked up again after it.
  void Show() {
    ASSERT_TRUE(LoadSceneText(kCalendarScene));
    Frames(2);
  }
  // The claim button is inactive in the scene, so it reads true only after the calendar has
  // switched it on.
  bool Claimable() { return Find("Calendar/Claim")->activeSelf(); }
  std::string Countdown() { return Find("Calendar/Countdown/Time")->GetComponent<Text>()->text(); }
};

TEST_F(DailyRewardManagerTest, CountdownIsHoursMinutesSecondsInTwoDigits) {
  // Fractions of a second are dropped, so 9.7 shows as 09 and 59.99 as 59. Negative times show as
  // zero, hours run past 24 without turning into days, and each text ends in a space.
  const struct {
    double seconds;
    const char* text;
  } cases[] = {{86400, "24 H 00 m 00 s "}, {5 * 3600 + 3 * 60 + 9.7, "05 H 03 m 09 s "},
               {59.99, "00 H 00 m 59 s "}, {0, "00 H 00 m 00 s "},
               {-30, "00 H 00 m 00 s "},   {100 * 3600.0 + 1, "100 H 00 m 01 s "}};
  for (const auto& c : cases) {
    EXPECT_EQ(DailyRewardManager::CountdownText(c.seconds), c.text) << c.seconds;
  }
}

TEST_F(DailyRewardManagerTest, AStoredTimeThatDoesNotParseOffersDayOneWithOneLine) {
  for (const char* bad : {"yesterday", "2026/13/40 25:61:61", ""}) {
    // Emptied on each pass, since the count below must cover this stored value alone.
    log_.Clear();
    // With an unreadable time the stored day must be ignored too: the offer is index 0, not the
    // day after 3.
    PlayerPrefs::SetInt("lastReward", 3);
    PlayerPrefs::SetString("lastRewardTime", bad);
    Show();
    // Twenty more frames would expose a message logged on every check instead of once.
    Frames(20);
    EXPECT_TRUE(Claimable()) << bad;
    EXPECT_EQ(Find("Calendar")->GetComponent<DailyRewardManager>()->availableReward, 0) << bad;
    EXPECT_EQ(log_.Count("is not a time; read as never claimed"), 1) << bad;
  }
  // A time stored as a number is no time either.
  log_.Clear();
  PlayerPrefs::SetInt("lastRewardTime", 20260101);
  Show();
  EXPECT_TRUE(Claimable());
  EXPECT_EQ(log_.Count("is not a time"), 1);
  // Claiming writes a good time over it: the next day waits.
  Find("Calendar")->GetComponent<DailyRewardManager>()->Claim();
  Frames(2);
  EXPECT_FALSE(Claimable());
  // The default of 9 tells a missing key from day 0, which is the value the claim should have
  // written.
  EXPECT_EQ(PlayerPrefs::GetInt("lastReward", 9), 0);
}

TEST_F(DailyRewardManagerTest, AClockSetFarBackKeepsTheRewardWaitingWithoutANegativeCountdown) {
  Show();
  auto* calendar = Find("Calendar")->GetComponent<DailyRewardManager>();
  calendar->Claim();
  // Offsets count from the time read back out of the store, because that is what the calendar
  // measures from.
  const DateTime stamp = DateTime::Parse(PlayerPrefs::GetString("lastRewardTime")).value();
  // The countdown is 24 hours minus the offset. Three days back gives 24 + 72 = 96 hours, and
  // 86399 s leaves one second. At 86400 s the reward is due and no countdown is compared.
  const struct {
    double offset;  // seconds from the claim
    bool available;
    const char* countdown;
  } cases[] = {{-3 * 86400.0, false, "96 H 00 m 00 s "},
               {-3600, false, "25 H 00 m 00 s "},
               {0, false, "24 H 00 m 00 s "},
               {86399, false, "00 H 00 m 01 s "},
               {86400, true, nullptr}};
  for (const auto& c : cases) {
    engine_->clock().Set(stamp.AddSeconds(c.offset));
    // No frame runs between setting the clock and reading the text, so this call itself has to
    // refresh the countdown.
    EXPECT_EQ(calendar->isRewardAvailable(), c.available) << c.offset;
    if (c.countdown) {
      EXPECT_EQ(Countdown(), c.countdown) << c.offset;
    }
  }
  // Years back: still waiting, still a countdown that is not negative.
  engine_->clock().Set(DateTime::FromParts(1990, 6, 1).value());
  Frames(2);
  EXPECT_FALSE(Claimable());
  EXPECT_TRUE(Find("Calendar/Countdown")->activeSelf());
  EXPECT_EQ(Countdown().find('-'), std::string::npos) << Countdown();
}

TEST_F(DailyRewardManagerTest, AClaimBeforeTheDayIsDuePaysNothing) {
  Show();
  auto* calendar = Find("Calendar")->GetComponent<DailyRewardManager>();
  calendar->Claim();
  const std::string stamp = PlayerPrefs::GetString("lastRewardTime");
  // Moving on an hour makes a wrongly accepted claim visible: it would store a different time, and
  // day 1 in place of 0.
  engine_->clock().Advance(3600);
  calendar->Claim();  // a second press, or a call, while waiting
  EXPECT_EQ(PlayerPrefs::GetString("lastRewardTime"), stamp);
  EXPECT_EQ(PlayerPrefs::GetInt("lastReward", 9), 0);
}

TEST_F(DailyRewardManagerTest, AStoredDayOutsideTheWeekIsReadAsNone) {
  PlayerPrefs::SetInt("lastReward", 40);
  PlayerPrefs::SetString("lastRewardTime", "2025/12/31 00:00:00");  // a day before the clock
  Show();
  Frames(20);
  // The stored time is valid and a day old, so the reward is due; only the day number is rejected,
  // and the offer starts again at index 0.
  EXPECT_TRUE(Claimable());
  EXPECT_EQ(Find("Calendar")->GetComponent<DailyRewardManager>()->availableReward, 0);
  EXPECT_EQ(log_.Count("stored lastReward 40 is no day"), 1);
}

}  // namespace
}  // namespace rb
