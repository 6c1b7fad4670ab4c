#pragma once
#include <optional>
#include <string_view>

#include "ads/AdFormat.h"

namespace rb {

/// The SDK's published test ad-unit identifiers, one per format; they always serve test ads.
class TestAdUnits {
 public:
  /// Test identifier for banners.
  static constexpr std::string_view kBanner = "ringbound-test-banner";
  /// Test identifier for interstitials.
  static constexpr std::string_view kInterstitial = "ringbound-test-interstitial";
  /// Test identifier for app-open ads.
  static constexpr std::string_view kAppOpen = "ringbound-test-appopen";
  /// Test identifier for rewarded ads.
  static constexpr std::string_view kRewarded = "ringbound-test-rewarded";

  /// The test identifier of a format.
  static std::string_view For(AdFormat format);
  /// The format whose test identifier this is, or nullopt for any other identifier.
  static std::optional<AdFormat> FormatOf(std::string_view adUnitId);
};

}  // namespace rb
