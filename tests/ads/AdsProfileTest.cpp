/*
 * Pins the settings behind the named ad profiles: what a load yields for each format, whether
 * showing fails, and the latencies. Also checks how names are looked up.
 */
#include <gtest/gtest.h>

#include <string>

#include "ads/AdsProfile.h"

namespace rb {
namespace {

TEST(AdsProfileTest, NamedProfiles) {
  const AdsProfile fill = *AdsProfile::Named("fill");
  for (AdFormat format : kAllAdFormats) {
    EXPECT_EQ(fill.Format(format).fill, AdFormatProfile::Fill::Ad);
    EXPECT_FALSE(fill.Format(format).showFails);
    // Reading the profiles for every format catches one that was set up for only some of them.
    EXPECT_EQ(AdsProfile::Named("nofill")->Format(format).fill, AdFormatProfile::Fill::NoFill);
    EXPECT_EQ(AdsProfile::Named("noresponse")->Format(format).fill, AdFormatProfile::Fill::Nothing);
    EXPECT_TRUE(AdsProfile::Named("failshow")->Format(format).showFails);
    EXPECT_EQ(AdsProfile::Named("failshow")->Format(format).fill, AdFormatProfile::Fill::Ad);
    EXPECT_DOUBLE_EQ(AdsProfile::Named("slow")->Format(format).loadLatency, 3.0);
  }
  EXPECT_TRUE(fill.rewardedWatch);
  EXPECT_FALSE(fill.paidOnImpression);
  EXPECT_DOUBLE_EQ(fill.countdown, 5.0);
  EXPECT_DOUBLE_EQ(AdsProfile::Named("slow")->initLatency, 3.0);
  EXPECT_EQ(AdsProfile{}.name, "fill");
}

TEST(AdsProfileTest, UnknownNameGivesNothingAndEveryListedNameResolves) {
  // Lookup is case-sensitive: "fill" is a profile and "Fill" is not.
  EXPECT_FALSE(AdsProfile::Named("Fill"));
  EXPECT_FALSE(AdsProfile::Named(""));
  for (std::string_view name : AdsProfile::Names()) {
    // ASSERT ends the test here on an empty result, before the next line would dereference it.
    ASSERT_TRUE(AdsProfile::Named(name)) << name;
    EXPECT_EQ(AdsProfile::Named(name)->name, name);
  }
}

}  // namespace
}  // namespace rb
