#pragma once
#include <cstdint>

namespace rb {

/// How the simulator treats one ad format.
struct AdFormatProfile {
  /// What a load delivers.
  enum class Fill {
    Ad,      ///< an ad
    NoFill,  ///< a no-fill error
    Nothing  ///< neither an ad nor an error (hosts must cope with it)
  };

  /// Outcome of every load of this format.
  Fill fill = Fill::Ad;
  /// Simulated seconds from a load request to its result.
  double loadLatency = 0.5;
  /// Full-screen formats: every show fails to open.
  bool showFails = false;
  /// Revenue of the paid event, in millionths of a US dollar.
  std::int64_t paidMicros = 10000;
};

}  // namespace rb
