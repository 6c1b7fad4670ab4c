/*
 * Maps ad formats to text names and back, using one switch for both directions.
 */
#include "ads/AdFormat.h"

namespace rb {

std::string_view AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::AppOpen:
      return "appopen";
    case AdFormat::Rewarded:
      return "rewarded";
  }
  return "unknown";
}

std::optional<AdFormat> ParseAdFormat(std::string_view name) {
  for (AdFormat format : kAllAdFormats) {
    // The match is exact and case-sensitive: "banner" is found, "Banner" gives nullopt.
    if (AdFormatName(format) == name) return format;
  }
  return std::nullopt;
}

}  // namespace rb
