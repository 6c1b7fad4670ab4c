/*
 * Converts banner positions to text and back. Parsing tries each listed position against
 * BannerPositionName, so both directions share one spelling.
 */
#include "ads/BannerPosition.h"

#include <array>

namespace rb {
namespace {

// A new enumerator must be added here and to the size, or parsing will not find its name.
constexpr std::array<BannerPosition, 7> kPositions = {
    BannerPosition::Top,      BannerPosition::Bottom,     BannerPosition::TopLeft,
    BannerPosition::TopRight, BannerPosition::BottomLeft, BannerPosition::BottomRight,
    BannerPosition::Center};

}  // namespace

std::string_view BannerPositionName(BannerPosition position) {
  switch (position) {
    case BannerPosition::Top:
      return "Top";
    case BannerPosition::Bottom:
      return "Bottom";
    case BannerPosition::TopLeft:
      return "TopLeft";
    case BannerPosition::TopRight:
      return "TopRight";
    case BannerPosition::BottomLeft:
      return "BottomLeft";
    case BannerPosition::BottomRight:
      return "BottomRight";
    case BannerPosition::Center:
      return "Center";
  }
  // Reached only by a value outside the enum.
  return "unknown";
}

std::optional<BannerPosition> ParseBannerPosition(std::string_view name) {
  for (BannerPosition position : kPositions) {
    // The match is exact and case-sensitive: "TopLeft" parses, "topleft" gives nullopt.
    if (BannerPositionName(position) == name) return position;
  }
  return std::nullopt;
}

}  // namespace rb
