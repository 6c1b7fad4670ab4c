/*
 * Checks that each AdFormat maps to its own name and its own test ad unit, and that both map back
 * to the same format.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ads/AdFormat.h"
#include "ads/TestAdUnits.h"

namespace rb {
namespace {

TEST(AdFormatTest, NamesRoundTripAndTestUnitsAreOnePerFormat) {
  EXPECT_EQ(AdFormatName(AdFormat::Banner), "banner");
  EXPECT_EQ(AdFormatName(AdFormat::Interstitial), "interstitial");
  EXPECT_EQ(AdFormatName(AdFormat::AppOpen), "appopen");
  EXPECT_EQ(AdFormatName(AdFormat::Rewarded), "rewarded");
  std::set<std::string_view> units;
  for (AdFormat format : kAllAdFormats) {
    EXPECT_EQ(ParseAdFormat(AdFormatName(format)), format);
    EXPECT_EQ(TestAdUnits::FormatOf(TestAdUnits::For(format)), format);
    units.insert(TestAdUnits::For(format));
  }
  // The set drops duplicates, so equal sizes prove that no two formats share a unit.
  EXPECT_EQ(units.size(), kAllAdFormats.size());
  EXPECT_EQ(TestAdUnits::For(AdFormat::AppOpen), "ringbound-test-appopen");
  EXPECT_FALSE(ParseAdFormat("video"));
  EXPECT_FALSE(TestAdUnits::FormatOf("studio-banner"));
}

}  // namespace
}  // namespace rb
