#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdFormat.h"
#include "ads/AdFormatProfile.h"
#include "ads/Reward.h"

namespace rb {

/// Everything the simulator decides about ads: fill, latencies, show failures, how the simulated
/// player treats a shown ad. A default-constructed profile is the "fill" profile.
struct AdsProfile {
  /// The profile's name, for logs.
  std::string name = "fill";
  /// Simulated seconds from Initialize to its completion callback.
  double initLatency = 0.25;
  /// Simulated seconds from a host action (show, close, click, focus change, new listener) to the
  /// events it causes.
  double eventLatency = 0.1;
  /// Length of a shown full-screen ad's countdown, from its opening.
  double countdown = 5.0;
  /// Rewarded ads: the simulated player watches to the end (else leaves at half the countdown).
  bool rewardedWatch = true;
  /// The paid event comes with the impression instead of on completion of the countdown.
  bool paidOnImpression = false;
  /// What a rewarded ad grants.
  Reward reward{"coins", 10.0};
  /// Per-format settings, indexed by AdFormat.
  std::array<AdFormatProfile, kAdFormatCount> formats{};

  /// Settings of one format.
  AdFormatProfile& Format(AdFormat format);
  /// Settings of one format.
  const AdFormatProfile& Format(AdFormat format) const;

  /// The named profile ("fill", "nofill", "slow", "failshow", "noresponse"), or nullopt.
  static std::optional<AdsProfile> Named(std::string_view name);
  /// Names accepted by Named, in a fixed order.
  static std::vector<std::string_view> Names();
};

}  // namespace rb
