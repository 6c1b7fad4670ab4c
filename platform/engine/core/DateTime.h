#pragma once
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rb {

/// A local calendar date and time, counted in ticks of 100 ns since 0001-01-01 00:00:00, from
/// that moment up to 9999-12-31 23:59:59.9999999.
class DateTime {
 public:
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  /// Ticks of the last representable moment, 9999-12-31 23:59:59.9999999.
  static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

  DateTime() = default;
  /// Ticks outside 0..kMaxTicks (a corrupt stored value) are held at the nearer end.
  explicit DateTime(std::int64_t ticks) : ticks_(std::clamp<std::int64_t>(ticks, 0, kMaxTicks)) {}
  /// The given calendar moment; nullopt when a part is out of range.
  static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0,
                                           int minute = 0, int second = 0);
  /// Parses "yyyy/MM/dd HH:mm:ss"; nullopt for anything else.
  static std::optional<DateTime> Parse(std::string_view text);
  /// The machine's local time now.
  static DateTime SystemNow();

  std::int64_t ticks() const { return ticks_; }
  /// Formats as "yyyy/MM/dd HH:mm:ss".
  std::string ToString() const;
  /// This moment moved by `seconds`, held at the first or last representable moment when the
  /// move goes past it; a NaN move changes nothing.
  DateTime AddSeconds(double seconds) const;
  /// This moment moved by `seconds`; nullopt when `seconds` is not finite or the result falls
  /// outside the representable range.
  std::optional<DateTime> TryAddSeconds(double seconds) const;
  /// Seconds from `other` to this moment.
  double SecondsSince(const DateTime& other) const;
  auto operator<=>(const DateTime&) const = default;

  int year() const;
  int month() const;
  int day() const;
  int hour() const;
  int minute() const;
  int second() const;

 private:
  std::int64_t ticks_ = 0;
};

}  // namespace rb
