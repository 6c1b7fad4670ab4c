#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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

// A move past either end of the calendar: the checked move refuses it, the plain one stops at
// the end, and neither overflows the tick count.
struct FarMove {
  const char* from;
  double seconds;
  const char* saturated;  // what AddSeconds gives
};

TEST(DateTimeTest, MovesPastTheCalendarAreRefusedOrHeldAtItsEnds) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  const FarMove cases[] = {
      {"2026/01/01 00:00:00", 1e308, "9999/12/31 23:59:59"},
      {"2026/01/01 00:00:00", -1e308, "0001/01/01 00:00:00"},
      {"2026/01/01 00:00:00", inf, "9999/12/31 23:59:59"},
      {"2026/01/01 00:00:00", -inf, "0001/01/01 00:00:00"},
      {"9999/12/31 23:59:59", 1, "9999/12/31 23:59:59"},
      {"0001/01/01 00:00:00", -1, "0001/01/01 00:00:00"},
      {"2026/01/01 00:00:00", std::nan(""), "2026/01/01 00:00:00"},
  };
  for (const FarMove& c : cases) {
    const DateTime from = *DateTime::Parse(c.from);
    EXPECT_FALSE(from.TryAddSeconds(c.seconds)) << c.from << " + " << c.seconds;
    EXPECT_EQ(from.AddSeconds(c.seconds).ToString(), c.saturated) << c.from << " + " << c.seconds;
  }
  // Up to the last moment is still a move.
  const DateTime start = *DateTime::Parse("9999/12/31 23:59:00");
  EXPECT_EQ(start.TryAddSeconds(59)->ToString(), "9999/12/31 23:59:59");
  // There and back again, as a scenario's `clock advance` may do.
  EXPECT_EQ(start.AddSeconds(1e308).AddSeconds(-1e308).ToString(), "0001/01/01 00:00:00");
  // A corrupt tick count is held inside the calendar, so differences cannot overflow either.
  EXPECT_EQ(DateTime(std::numeric_limits<std::int64_t>::min()).ticks(), 0);
  EXPECT_EQ(DateTime(std::numeric_limits<std::int64_t>::max()).ToString(), "9999/12/31 23:59:59");
  EXPECT_GT(DateTime(std::numeric_limits<std::int64_t>::max())
                .SecondsSince(DateTime(std::numeric_limits<std::int64_t>::min())),
            3e11);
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
