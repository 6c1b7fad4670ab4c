#pragma once
#include <cstdint>
#include <string>

namespace rb {

/// Revenue reported by the paid event.
struct AdValue {
  /// Amount in millionths of the currency unit.
  std::int64_t value = 0;
  /// ISO 4217 currency code, e.g. "USD".
  std::string currencyCode;
};

}  // namespace rb
