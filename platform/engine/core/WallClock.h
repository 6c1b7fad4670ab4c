#pragma once
#include "engine/core/DateTime.h"

namespace rb {

/// The local date and time the game sees (daily rewards, free spins, ad expiry). Either follows
/// the machine's clock, shifted by any adjustments, or is driven entirely by hand.
class WallClock {
 public:
  /// A clock that follows the machine's clock.
  static WallClock System() { return WallClock(false, DateTime::SystemNow()); }
  /// A clock that only moves when told to, starting at `start`.
  static WallClock Manual(DateTime start) { return WallClock(true, start); }

  DateTime Now() const;
  /// Moves the clock so that Now() reads `moment`.
  void Set(DateTime moment);
  /// Moves the clock forward (or back, with a negative value).
  void Advance(double seconds);
  /// Called once per frame with the real frame duration; a manual clock moves with it.
  void Tick(double seconds);

 private:
  WallClock(bool manual, DateTime now) : manual_(manual), manualNow_(now) {}
  bool manual_;
  DateTime manualNow_;
  double offsetSeconds_ = 0;
};

}  // namespace rb
