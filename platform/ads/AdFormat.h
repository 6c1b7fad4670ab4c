#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace rb {

/// The kinds of advertisement the SDK serves.
enum class AdFormat { Banner, Interstitial, AppOpen, Rewarded };

/// Number of ad formats; AdFormat values index arrays of this size.
inline constexpr std::size_t kAdFormatCount = 4;

/// Every format, in declaration order.
inline constexpr std::array<AdFormat, kAdFormatCount> kAllAdFormats = {
    AdFormat::Banner, AdFormat::Interstitial, AdFormat::AppOpen, AdFormat::Rewarded};

/// Text name of a format: "banner", "interstitial", "appopen" or "rewarded".
std::string_view AdFormatName(AdFormat format);

/// The format with the given text name, or nullopt when the name is unknown.
std::optional<AdFormat> ParseAdFormat(std::string_view name);

}  // namespace rb
