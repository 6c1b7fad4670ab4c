#include <gtest/gtest.h>

#include "engine/core/DateTime.h"
#include "engine/core/WallClock.h"

namespace rb {
namespace {

TEST(DateTimeTest, ParsesFormatsAndRejectsGarbage) {
  auto t = DateTime::Parse("2026/12/23 23:59:30");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->ToString(), "2026/12/23 23:59:30");
  EXPECT_EQ(t->AddSeconds(45).ToString(), "2026/12/24 00:00:15");
  EXPECT_EQ(DateTime::Parse("2024/02/29 00:00:00")->AddSeconds(86400).ToString(),
            "2024/03/01 00:00:00");
  for (const char* bad : {"", "2026-12-23 10:00:00", "2026/13/01 00:00:00", "2026/02/30 00:00:00",
                          "2026/12/23 24:00:00", "2026/12/23 10:00", "abcd/ef/gh ij:kl:mn"}) {
    EXPECT_FALSE(DateTime::Parse(bad)) << bad;
  }
  // Ticks count 100 ns from 0001-01-01, as stored ticks texts expect.
  EXPECT_EQ(DateTime::FromParts(1, 1, 1)->ticks(), 0);
  EXPECT_EQ(DateTime::FromParts(1970, 1, 1)->ticks(), 621355968000000000LL);
}

TEST(DateTimeTest, ManualClockMovesOnlyWhenTold) {
  WallClock clock = WallClock::Manual(*DateTime::Parse("2026/01/01 00:00:00"));
  clock.Advance(30 * 3600);
  EXPECT_EQ(clock.Now().ToString(), "2026/01/02 06:00:00");
  clock.Tick(1.5);
  clock.Set(*DateTime::Parse("2030/05/05 05:05:05"));
  EXPECT_EQ(clock.Now().ToString(), "2030/05/05 05:05:05");
}

}  // namespace
}  // namespace rb
