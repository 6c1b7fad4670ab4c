/*
 * Builds the named simulator profiles by starting from the defaults and changing only the fields a
 * name calls for, and looks up per-format settings.
 */
#include "ads/AdsProfile.h"

#include <cstddef>

namespace rb {

// The enum value is the array index, so AdFormat values must stay below kAdFormatCount.
AdFormatProfile& AdsProfile::Format(AdFormat format) {
  return formats[static_cast<std::size_t>(format)];
}

const AdFormatProfile& AdsProfile::Format(AdFormat format) const {
  return formats[static_cast<std::size_t>(format)];
}

std::optional<AdsProfile> AdsProfile::Named(std::string_view name) {
  AdsProfile profile;
  profile.name = std::string(name);
  if (name == "fill") return profile;
  if (name == "nofill") {
    for (AdFormatProfile& format : profile.formats) format.fill = AdFormatProfile::Fill::NoFill;
    return profile;
  }
  if (name == "noresponse") {
    for (AdFormatProfile& format : profile.formats) format.fill = AdFormatProfile::Fill::Nothing;
    return profile;
  }
  if (name == "slow") {
    profile.initLatency = 3.0;
    profile.eventLatency = 0.5;
    for (AdFormatProfile& format : profile.formats) format.loadLatency = 3.0;
    return profile;
  }
  if (name == "failshow") {
    for (AdFormatProfile& format : profile.formats) format.showFails = true;
    return profile;
  }
  return std::nullopt;
}

std::vector<std::string_view> AdsProfile::Names() {
  // Named compares against its own literals, so a new profile has to be added in both places.
  return {"fill", "nofill", "slow", "failshow", "noresponse"};
}

}  // namespace rb
