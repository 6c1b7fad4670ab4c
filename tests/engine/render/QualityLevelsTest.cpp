/*
 * Pins down the table of quality levels: its names and order, costs that never fall from one level
 * to the next, and lookup by index. Code that picks a level by number relies on the order, so
 * inserting or moving a level breaks these tests.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

#include "engine/render/QualityLevels.h"

namespace rb {
namespace {

TEST(QualityLevelsTest, SixNamedLevelsCheapestFirst) {
  const auto& levels = QualityLevels::All();
  const std::vector<std::string> names = {"Very Low", "Low",       "Medium",
                                          "High",     "Very High", "Ultra"};
  ASSERT_EQ(levels.size(), names.size());
  for (size_t i = 0; i < levels.size(); ++i) EXPECT_EQ(levels[i].name, names[i]);
}

TEST(QualityLevelsTest, EachLevelCostsAtLeastAsMuchAsTheOneBelow) {
  const auto& levels = QualityLevels::All();
  for (size_t i = 1; i < levels.size(); ++i) {
    const QualityLevel& lo = levels[i - 1];
    const QualityLevel& hi = levels[i];
    SCOPED_TRACE(hi.name);
    EXPECT_GE(hi.resolutionScale, lo.resolutionScale);
    EXPECT_GE(hi.msaaSamples, lo.msaaSamples);
    // Compares bools, where false < true: once a level has shadows, no higher level may drop them.
    EXPECT_GE(hi.shadows, lo.shadows);
    EXPECT_GE(hi.shadowMapSize, lo.shadowMapSize);
    EXPECT_GE(hi.shadowFilterRadius, lo.shadowFilterRadius);
    EXPECT_GE(hi.shadowDistance, lo.shadowDistance);
    EXPECT_GE(hi.pointLightLimit, lo.pointLightLimit);
  }
  for (const QualityLevel& level : levels) {
    // Shadows are on exactly when the shadow map has a size, so neither field may be changed
    // alone.
    EXPECT_EQ(level.shadows, level.shadowMapSize > 0) << level.name;
    EXPECT_GE(level.msaaSamples, 1) << level.name;
  }
  const QualityLevel& lowest = levels.front();
  const QualityLevel& highest = levels.back();
  // The pairwise checks above would also pass for six identical levels, so the two ends must
  // really differ.
  EXPECT_LT(lowest.resolutionScale, highest.resolutionScale);
  EXPECT_EQ(lowest.msaaSamples, 1);
  EXPECT_GT(highest.msaaSamples, 1);
  EXPECT_FALSE(lowest.shadows);
  EXPECT_TRUE(highest.shadows);
  EXPECT_LT(lowest.pointLightLimit, highest.pointLightLimit);
}

TEST(QualityLevelsTest, OutOfRangeIndexIsLoggedAndClamped) {
  CaptureLogSink log;
  // Declared after the sink, so it is destroyed before the sink is.
  auto token = Log::Attach(log);
  EXPECT_EQ(QualityLevels::Get(3).name, "High");
  EXPECT_FALSE(log.Contains("QualityLevels"));
  // Below the range gives the first level and above it the last, with one log line per bad lookup.
  EXPECT_EQ(QualityLevels::Get(-1).name, "Very Low");
  EXPECT_EQ(QualityLevels::Get(9).name, "Ultra");
  EXPECT_EQ(log.Count("level 9 does not exist"), 1);
  EXPECT_EQ(log.Count("level -1 does not exist"), 1);
}

}  // namespace
}  // namespace rb
