#pragma once
#include <string>

namespace rb {

/// What a rewarded ad grants when watched to the end.
struct Reward {
  /// Reward kind, e.g. "coins".
  std::string type;
  /// Reward amount.
  double amount = 0.0;
};

}  // namespace rb
