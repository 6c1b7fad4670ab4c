/*
 * Converts between a tick count and calendar fields by splitting the ticks into whole days and a
 * remainder within the day. The chrono calendar works out years, months and leap days, with
 * kEpochDays shifting between its 1970 day count and the year 1 count used here. Parse and
 * SystemNow both build their result through FromParts, which does the range checks. The getters
 * keep nothing and recompute their field from the ticks on each call.
 */
#include "engine/core/DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace rb {
namespace {

using namespace std::chrono;

// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kEpochDays = 719162;
constexpr std::int64_t kTicksPerDay = 86400 * DateTime::kTicksPerSecond;

// Ticks are never negative, so the division rounds down to the day. Tick 0 gives day -719162
// relative to 1970, which is 0001-01-01.
year_month_day CivilOf(std::int64_t ticks) {
  std::int64_t days = ticks / kTicksPerDay - kEpochDays;
  return year_month_day(sys_days(std::chrono::days(days)));
}

std::int64_t SecondsOfDay(std::int64_t ticks) {
  return (ticks % kTicksPerDay) / DateTime::kTicksPerSecond;
}

}  // namespace

std::optional<DateTime> DateTime::FromParts(int y, int mo, int d, int h, int mi, int s) {
  year_month_day ymd{std::chrono::year(y), std::chrono::month(static_cast<unsigned>(mo)),
                     std::chrono::day(static_cast<unsigned>(d))};
  // ok() knows the month lengths and leap years, so 2023/02/29 is refused while 2024/02/29 passes.
  if (y < 1 || y > 9999 || !ymd.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) {
    return std::nullopt;
  }
  std::int64_t days = sys_days(ymd).time_since_epoch().count() + kEpochDays;
  return DateTime(days * kTicksPerDay + (h * 3600LL + mi * 60LL + s) * kTicksPerSecond);
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  // The fixed length keeps all the index reads below in bounds, and refuses trailing text.
  if (text.size() != 19) return std::nullopt;
  auto digits = [&](size_t pos, size_t n, int& out) {
    out = 0;
    for (size_t i = pos; i < pos + n; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      out = out * 10 + (text[i] - '0');
    }
    return true;
  };
  int y, mo, d, h, mi, s;
  if (!digits(0, 4, y) || text[4] != '/' || !digits(5, 2, mo) || text[7] != '/' ||
      !digits(8, 2, d) || text[10] != ' ' || !digits(11, 2, h) || text[13] != ':' ||
      !digits(14, 2, mi) || text[16] != ':' || !digits(17, 2, s)) {
    return std::nullopt;
  }
  return FromParts(y, mo, d, h, mi, s);
}

DateTime DateTime::SystemNow() {
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  // tm_sec may be 60 in a leap second; FromParts would refuse that, and the result is dereferenced
  // below without a check.
  auto dt = FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                      local.tm_min, std::min(local.tm_sec, 59));
  // The calendar parts stop at whole seconds, so the fraction is added back from the clock. A
  // microsecond is 10 ticks: 250000 of them add 2500000 ticks.
  auto sub = duration_cast<microseconds>(now.time_since_epoch()).count() % 1'000'000;
  return DateTime(dt->ticks() + sub * 10);
}

std::string DateTime::ToString() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d:%02d", year(), month(), day(), hour(),
                minute(), second());
  return buf;
}

DateTime DateTime::AddSeconds(double seconds) const {
  if (std::isnan(seconds)) return *this;
  if (auto moved = TryAddSeconds(seconds)) return *moved;
  // NaN is already handled, so the move was infinite or went past an end, and its sign tells which
  // end.
  return DateTime(seconds > 0 ? kMaxTicks : 0);
}

std::optional<DateTime> DateTime::TryAddSeconds(double seconds) const {
  // A move that can land inside the calendar is no longer than the calendar itself, so it
  // converts to ticks and adds without overflow; the range check then runs in whole ticks.
  const double move = std::round(seconds * kTicksPerSecond);
  if (!(std::abs(move) <= static_cast<double>(kMaxTicks))) return std::nullopt;  // NaN too
  const std::int64_t target = ticks_ + static_cast<std::int64_t>(move);
  if (target < 0 || target > kMaxTicks) return std::nullopt;
  return DateTime(target);
}

double DateTime::SecondsSince(const DateTime& other) const {
  // Subtracting as integers first keeps single ticks, which a double cannot hold at present-day
  // tick counts.
  return static_cast<double>(ticks_ - other.ticks_) / kTicksPerSecond;
}

int DateTime::year() const { return static_cast<int>(CivilOf(ticks_).year()); }
int DateTime::month() const {
  return static_cast<int>(static_cast<unsigned>(CivilOf(ticks_).month()));
}
int DateTime::day() const { return static_cast<int>(static_cast<unsigned>(CivilOf(ticks_).day())); }
// For 3725 seconds into the day these three give 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5,
// so 01:02:05.
int DateTime::hour() const { return static_cast<int>(SecondsOfDay(ticks_) / 3600); }
int DateTime::minute() const { return static_cast<int>(SecondsOfDay(ticks_) / 60 % 60); }
int DateTime::second() const { return static_cast<int>(SecondsOfDay(ticks_) % 60); }

}  // namespace rb
