/*
 * Maps formats to test identifiers through one switch; the reverse lookup compares against that
 * same switch for each listed format, so both directions agree.
 */
#include "ads/TestAdUnits.h"

namespace rb {

std::string_view TestAdUnits::For(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return kBanner;
    case AdFormat::Interstitial:
      return kInterstitial;
    case AdFormat::AppOpen:
      return kAppOpen;
    case AdFormat::Rewarded:
      return kRewarded;
  }
  // Reached for a value no case names.
  return kBanner;
}

std::optional<AdFormat> TestAdUnits::FormatOf(std::string_view adUnitId) {
  for (AdFormat format : kAllAdFormats) {
    if (For(format) == adUnitId) return format;
  }
  return std::nullopt;
}

}  // namespace rb
