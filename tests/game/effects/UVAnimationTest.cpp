/*
 * A quad with a 4 x 2 texture grid is animated, and its texture offset is read after each frame to
 * follow the steps. The tests cover the order and timing of one pass, and two ways to stop it:
 * clearing animateCrowd lets the current pass finish, while disabling the behaviour or its object
 * ends it at once. Times are counted from loading, with 1 s of start delays before the first pass
 * and 0.1 s for each cell.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/MeshRenderer.h"

#include "game/effects/UVAnimation.h"

#include "tests/support/GameFixture.h"

namespace rb {
namespace {

class UVAnimationTest : public test::GameFixture {
 protected:
  void SetUp() override {
    // Two frames make one 0.1 s cell, so no step is missed when sampling once a frame.
    frameTime = 0.05;
    EngineFixture::SetUp();
  }
  // The extra text is inserted straight after the last field, so it must begin with a comma.
  // EXPECT is used because ASSERT cannot return from a function that returns a reference.
  MeshRenderer& Crowd(const std::string& extra = "") {
    EXPECT_TRUE(LoadSceneText(R"({"objects": [{"id": 1, "name": "Crowd", "components": [
      {"type": "MeshRenderer", "mesh": "Quad"},
      {"type": "UVAnimation", "textureMatrix": [4, 2], "animateCrowd": true)" +
                              extra + "}]}]}"));
    return *Find("Crowd")->GetComponent<MeshRenderer>();
  }
};

TEST_F(UVAnimationTest, WalksTheGridRowByRowAfterTwoStartDelays) {
  MeshRenderer& renderer = Crowd();
  // Only frames on which the offset differs from the one before are kept, each with its game time.
  std::vector<std::pair<double, Vector2>> changes;
  Vector2 last(0, 0);
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    Vector2 now = renderer.material().textureOffset;
    if (now != last) changes.push_back({engine_->time().gameTime, now});
    last = now;
  }
  ASSERT_GE(changes.size(), 8u);
  EXPECT_NEAR(changes[0].first, 1.1, 0.051) << "two 0.5 s delays, then one frame";
  // Four columns give x steps of 0.25, and two rows give a y step of 0.5, which runs downwards and
  // so is negative. The eighth change is the return to the first cell.
  std::vector<Vector2> expected = {{0.25f, 0},     {0.5f, 0},     {0.75f, 0},     {0, -0.5f},
                                   {0.25f, -0.5f}, {0.5f, -0.5f}, {0.75f, -0.5f}, {0, 0}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(changes[i].second.x, expected[i].x, 1e-5) << i;
    EXPECT_NEAR(changes[i].second.y, expected[i].y, 1e-5) << i;
  }
  // From the first change to the eighth there are seven steps of 0.1 s. The tolerance is one
  // frame.
  EXPECT_NEAR(changes[7].first - changes[0].first, 0.7, 0.051) << "a full pass takes 0.8 s";
}

TEST_F(UVAnimationTest, SwitchingOffFinishesThePassAndSwitchingOnRestarts) {
  MeshRenderer& renderer = Crowd();
  UVAnimation& anim = *Find("Crowd")->GetComponent<UVAnimation>();
  RunFor(1.3);
  anim.animateCrowd = false;
  // The flag is cleared at 1.3 s, in the middle of a pass. The animation must still be running at
  // 1.8 s and have ended by 2.3 s.
  RunFor(0.5);
  EXPECT_TRUE(anim.animate) << "the pass in progress finishes first";
  RunFor(0.5);
  EXPECT_FALSE(anim.animate);
  Vector2 stopped = renderer.material().textureOffset;
  RunFor(1.0);
  EXPECT_EQ(renderer.material().textureOffset, stopped);
  anim.animateCrowd = true;
  Frames(1);
  EXPECT_TRUE(anim.animate);
  RunFor(1.0);
  EXPECT_NE(renderer.material().textureOffset, stopped);
}

// Switching the crowd off ends its animation wherever it was, and switching it on starts afresh.
struct OffAndOn {
  const char* name;
  double offAfter;        // seconds after load: 0.5 is inside the start delay, 1.3 mid-pass
  bool deactivateObject;  // otherwise the behaviour is disabled
};

class UVAnimationOffAndOn : public UVAnimationTest,
                            public ::testing::WithParamInterface<OffAndOn> {};

TEST_P(UVAnimationOffAndOn, SwitchingOnAgainRestartsTheAnimation) {
  MeshRenderer& renderer = Crowd();
  UVAnimation& anim = *Find("Crowd")->GetComponent<UVAnimation>();
  // Both ways of switching off go through the same steps and must give the same result.
  auto switchTo = [&](bool on) {
    if (GetParam().deactivateObject) {
      Find("Crowd")->SetActive(on);
    } else {
      anim.SetEnabled(on);
    }
  };
  RunFor(GetParam().offAfter);
  switchTo(false);
  // No frame has run since the switch, so the flag must drop within the call itself.
  EXPECT_FALSE(anim.animate);
  Vector2 stopped = renderer.material().textureOffset;
  RunFor(2.0);
  EXPECT_EQ(renderer.material().textureOffset, stopped) << "nothing moves while switched off";
  switchTo(true);
  // The first entry is the offset on the first frame, so eight entries mean at least seven
  // changes. A restart that hung in its start delays would leave just one.
  std::vector<Vector2> seen;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    Vector2 now = renderer.material().textureOffset;
    if (seen.empty() || now != seen.back()) seen.push_back(now);
  }
  EXPECT_GE(seen.size(), 8u) << "a full pass and more within 3 s of switching on";
}

// The last argument makes the case name part of the test name, so names must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, UVAnimationOffAndOn,
    ::testing::Values(OffAndOn{"ObjectDeactivatedMidPass", 1.3, true},
                      OffAndOn{"BehaviourDisabledMidPass", 1.3, false},
                      OffAndOn{"ObjectDeactivatedDuringTheStartDelay", 0.5, true},
                      OffAndOn{"BehaviourDisabledDuringTheStartDelay", 0.5, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UVAnimationTest, AnEmptyGridIsReportedInsteadOfSpinning) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [{"id": 1, "name": "Crowd", "components": [
    {"type": "MeshRenderer", "mesh": "Quad"}, {"type": "UVAnimation", "animateCrowd": true}]}]})"));
  // Two seconds go past both start delays, to where the grid would be walked. Coming back from
  // this call at all shows that the walk does not loop forever.
  RunFor(2);
  EXPECT_TRUE(log_.Contains("needs a textureMatrix of at least 1 x 1"));
}

}  // namespace
}  // namespace rb
