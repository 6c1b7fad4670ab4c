/*
 * A manual clock reads a stored moment, a system clock the machine's time plus an offset.
 */
#include "engine/core/WallClock.h"

namespace rb {

DateTime WallClock::Now() const {
  return manual_ ? manualNow_ : DateTime::SystemNow().AddSeconds(offsetSeconds_);
}

void WallClock::Set(DateTime moment) {
  if (manual_) {
    manualNow_ = moment;
  } else {
    offsetSeconds_ = moment.SecondsSince(DateTime::SystemNow());
  }
}

void WallClock::Advance(double seconds) {
  if (manual_) {
    manualNow_ = manualNow_.AddSeconds(seconds);
  } else {
    offsetSeconds_ += seconds;
  }
}

void WallClock::Tick(double seconds) {
  // The machine's clock already advances, so adding frames to it would count them twice.
  if (manual_) manualNow_ = manualNow_.AddSeconds(seconds);
}

}  // namespace rb
