#pragma once
#include <optional>
#include <string_view>

namespace rb {

/// Where a banner is anchored on the screen.
enum class BannerPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

/// Text name of a position, e.g. "BottomLeft".
std::string_view BannerPositionName(BannerPosition position);

/// The position with the given text name, or nullopt when the name is unknown.
std::optional<BannerPosition> ParseBannerPosition(std::string_view name);

}  // namespace rb
