/*
 * Turns the words of a scenario line into calls on the ads SDK and answers with a string: empty on
 * success, otherwise the message to report. Ads changes how the SDK behaves or closes the
 * presented ad, while ExpectAd only reads what is showing. Neither keeps state of its own, so a
 * setting lasts as long as the SDK holds it.
 */
#include "app/AdsScenarioCommands.h"

#include <optional>
#include <string>

#include "ads/AdFormat.h"
#include "ads/AdsHost.h"

#include "app/Application.h"
#include "app/ScenarioRunner.h"

namespace rb {
namespace {

// The banner has no show step: it is showing from its load until it is destroyed.
bool BannerShowing(const AdsSdk& sdk) { return !sdk.ShownBanners().empty(); }

// The SDK reports banners apart from the one presented ad, so a banner and a full-screen format
// can both count as showing at once.
bool Showing(AdsSdk& sdk, AdFormat format) {
  if (format == AdFormat::Banner) return BannerShowing(sdk);
  std::optional<PresentedAdInfo> shown = sdk.PresentedAd();
  return shown && shown->format == format;
}

std::string Describe(AdsSdk& sdk) {
  std::string shown;
  if (std::optional<PresentedAdInfo> ad = sdk.PresentedAd()) shown = AdFormatName(ad->format);
  // The joining " and " is added only when a full-screen ad was named first.
  if (BannerShowing(sdk)) shown += std::string(shown.empty() ? "" : " and ") + "banner";
  return shown.empty() ? "no ad is showing" : shown + " showing";
}

std::string Ads(AdsSdk& sdk, const ScenarioRunner::Words& w) {
  const std::string usage =
      "usage: ads banner|interstitial|appopen|rewarded fill|nofill|failshow, "
      "ads rewarded watch|skip, or ads close";
  if (w.size() == 2 && w[1] == "close") {
    return sdk.ClosePresentedAd() ? "" : "ads close: no full-screen ad is showing";
  }
  if (w.size() != 3) return usage;
  std::optional<AdFormat> format = ParseAdFormat(w[1]);
  if (!format) return "unknown ad format '" + w[1] + "'; " + usage;
  const std::string& what = w[2];
  if (what == "fill") {
    // A healthy format again: loads fill and shows open.
    sdk.SetFill(*format, true);
    // Skipped for banners, matching the refusal of failshow for them below.
    if (*format != AdFormat::Banner) sdk.SetShowFails(*format, false);
  } else if (what == "nofill") {
    sdk.SetFill(*format, false);
  } else if (what == "failshow") {
    if (*format == AdFormat::Banner) return "banners have no show step to fail";
    // The fill setting is left alone, so nofill followed by failshow keeps both until fill resets
    // them.
    sdk.SetShowFails(*format, true);
  } else if ((what == "watch" || what == "skip") && *format == AdFormat::Rewarded) {
    sdk.SetRewardedWatch(what == "watch");
  } else {
    return usage;
  }
  return "";
}

// The command name takes the first two words, so the check is w[2] and the format, when given, is
// w[3].
std::string ExpectAd(AdsSdk& sdk, const ScenarioRunner::Words& w) {
  const std::string usage = "usage: expect ad showing FORMAT, or expect ad none [FORMAT]";
  if (w.size() == 4 && w[2] == "showing") {
    std::optional<AdFormat> format = ParseAdFormat(w[3]);
    if (!format) return "unknown ad format '" + w[3] + "'; " + usage;
    return Showing(sdk, *format) ? "" : "expected " + w[3] + " showing, but " + Describe(sdk);
  }
  if (w.size() == 3 && w[2] == "none") {
    // Without a format, both kinds must be absent: a lone banner fails the check too.
    const bool any = sdk.PresentedAd().has_value() || BannerShowing(sdk);
    return any ? "expected no ad, but " + Describe(sdk) : "";
  }
  if (w.size() == 4 && w[2] == "none") {
    std::optional<AdFormat> format = ParseAdFormat(w[3]);
    if (!format) return "unknown ad format '" + w[3] + "'; " + usage;
    return Showing(sdk, *format) ? "expected no " + w[3] + ", but " + Describe(sdk) : "";
  }
  return usage;
}

}  // namespace

// Both handlers keep a reference to app, so it must outlive the commands held by runner.
void AddAdsScenarioCommands(ScenarioRunner& runner, Application& app) {
  // The SDK is looked up on every call: a restart starts a new one.
  runner.AddCommand("ads",
                    [&app](const ScenarioRunner::Words& w) { return Ads(app.ads().sdk(), w); });
  runner.AddCommand(
      "expect ad", [&app](const ScenarioRunner::Words& w) { return ExpectAd(app.ads().sdk(), w); });
}

}  // namespace rb
