/*
 * Checks how AdaptQuality averages the frame rate and switches the quality level from it. The
 * tests drive the engine with frames of chosen length and watch the quality switch count, the log
 * and the label. The timing they expect is a loop: measure for one second, decide, wait out the
 * rest of the interval, reset the average. Applying a decision needs a published AppController, so
 * most scenes contain one. Both controllers are reached through static instances, and the adaptive
 * flag is static too.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"

#include "game/core/AdaptQuality.h"
#include "game/core/AppController.h"

#include "tests/support/GameFixture.h"

namespace rb {
namespace {

class AdaptQualityTest : public test::GameFixture {
 protected:
  // Goes through the published instance rather than a scene lookup, so it needs a loaded scene
  // whose controller has already registered itself.
  AdaptQuality& Controller() { return *AdaptQuality::instance->GetComponent<AdaptQuality>(); }

  struct Decision {
    double time;
    int level;
  };
  /// Runs frames until `until` seconds of game time, each lasting frameTimeAt(time), and
  /// records every quality switch.
  std::vector<Decision> Run(double until, const std::function<double(double)>& frameTimeAt) {
    std::vector<Decision> decisions;
    // Compares the switch count and not the level, because a decision that picks the current level
    // again must still be recorded. The count is read on entry, so switches made before Run are
    // left out.
    int switches = engine_->quality().switchCount();
    while (engine_->time().gameTime < until) {
      // The length of a frame is chosen from the time before it, while a decision is stamped with
      // the time after it. Recorded times can therefore lie a frame or so past the nominal second,
      // hence the tolerances in the tests.
      engine_->Frame(frameTimeAt(engine_->time().gameTime));
      if (engine_->quality().switchCount() != switches) {
        switches = engine_->quality().switchCount();
        decisions.push_back({engine_->time().gameTime, engine_->quality().level()});
      }
    }
    return decisions;
  }
};

// The 2 in FPSText is the id of the object that carries the Text, here the controller's own
// object. With these limits 50 fps leads to level 5 and an average between 20 and 40 to level 3.
const char* kScene = R"({"objects": [
  {"id": 1, "name": "App", "components": [{"type": "AppController"}]},
  {"id": 2, "name": "Q", "components": [{"type": "Text"},
    {"type": "AdaptQuality", "interval": 5, "MaxLowFPS": 20, "MaxMedFPS": 40, "FPSText": 2}]}
]})";

// Five frames at 50 fps and five at 25 give (250 + 125) / 10 = 37.5. The mean duration of 0.03 s
// would give about 33.3 instead, so the two ways of averaging can be told apart.
TEST_F(AdaptQualityTest, AverageIsTheMeanOfPerFrameRates) {
  ASSERT_TRUE(LoadSceneText(kScene));
  for (int i = 0; i < 5; ++i) {
    engine_->Frame(0.02);  // 50 fps
    engine_->Frame(0.04);  // 25 fps
  }
  engine_->Frame(0);  // a frame of no measurable length has no rate and is not counted
  // Every frame weighs the same: the mean of the rates, not the rate of the mean duration.
  EXPECT_NEAR(Controller().currentAverageFps, 37.5f, 1e-4);
  EXPECT_EQ(Controller().numberOfDataPoints, 10);

  AdaptQuality& q = Controller();
  // Clearing the count and the average by hand restarts the mean, so the direct calls below give
  // 10, then (10 + 20) / 2 = 15, then (10 + 20 + 30) / 3 = 20.
  q.numberOfDataPoints = 0;
  q.currentAverageFps = 0;
  EXPECT_FLOAT_EQ(q.UpdateCumulativeAverageFPS(10), 10);
  EXPECT_FLOAT_EQ(q.UpdateCumulativeAverageFPS(20), 15);
  EXPECT_FLOAT_EQ(q.UpdateCumulativeAverageFPS(30), 20);
}

// With an interval of 5 the decisions fall at 1, 6 and 11 s and the resets at 5 and 10 s. If the
// reset at 5 s were missing, some 38 frames at 10 fps would pull the average at 6 s just below 40
// and the level would not be 5. Before 11 s about 5 frames at 50 fps and 22 at 25 fps average near
// 30, which gives level 3.
TEST_F(AdaptQualityTest, EachDecisionWeighsOnlyTheSecondBeforeIt) {
  ASSERT_TRUE(LoadSceneText(kScene));
  auto decisions = Run(11.5, [](double t) {
    if (t > 1.1 && t < 4.9) return 0.1;     // 10 fps, then forgotten at the reset after 5 s
    if (t > 10.1 && t < 11.2) return 0.04;  // 25 fps in the last second before 11 s
    return 0.02;                            // 50 fps
  });
  ASSERT_EQ(decisions.size(), 3u);
  EXPECT_NEAR(decisions[0].time, 1, 0.03);
  EXPECT_EQ(decisions[0].level, 5);
  EXPECT_NEAR(decisions[1].time, 6, 0.03);
  EXPECT_EQ(decisions[1].level, 5) << "the slow frames before the reset do not count";
  EXPECT_NEAR(decisions[2].time, 11, 0.05);
  EXPECT_EQ(decisions[2].level, 3) << "the slow last second does";
}

TEST_F(AdaptQualityTest, IntervalOfOneSecondOrLessDecidesEverySecond) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "App", "components": [{"type": "AppController"}]},
    {"id": 2, "name": "Q", "components": [{"type": "AdaptQuality", "interval": 0.5}]}
  ]})"));
  auto decisions = Run(3.5, [](double) { return 0.02; });
  ASSERT_EQ(decisions.size(), 3u);
  // The tolerance grows with the number of decisions: each second may overrun by one 0.02 s frame,
  // so three of them can add up to 0.06 s.
  EXPECT_NEAR(decisions[2].time, 3, 0.07);
}

// One average and the three texts made from it: the log line of each frame, cut to whole frames
// per second, the label with its decimals, and the line logged at the decision.
struct Display {
  float average;
  const char* logged;
  const char* shown;
  const char* decided;
};

class AdaptQualityDisplay : public AdaptQualityTest,
                            public ::testing::WithParamInterface<Display> {};

TEST_P(AdaptQualityDisplay, LogsTheTruncatedAverageAndShowsTheFullOne) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "App", "components": [{"type": "AppController"}]},
    {"id": 2, "name": "Q", "components": [{"type": "Text"},
      {"type": "AdaptQuality", "interval": 5, "FPSText": 2, "DebugFPS": true}]}
  ]})"));
  Frames(1);
  // A mean over very many frames: the frames still to come cannot move it.
  Controller().currentAverageFps = GetParam().average;
  // With this count one more frame moves the mean by about its difference divided by a billion,
  // too little to alter the printed digits. The value still fits a 32-bit int.
  Controller().numberOfDataPoints = 1'000'000'000;
  log_.Clear();
  Frames(1);
  // Takes the first line after the clear, so the frame rate must be the first thing this frame
  // logs.
  EXPECT_EQ(log_.Lines().front().text, GetParam().logged);
  EXPECT_EQ(Find("Q")->GetComponent<Text>()->text(), GetParam().shown);
  // Carries the run past the decision at 1 s but not to the reset at 5 s, so the planted average
  // is the one decided on.
  RunFor(1);
  EXPECT_TRUE(log_.Contains(GetParam().decided));
}

// 57.8 and 19.99 tell truncation from rounding, which would log 58 and 20. The 0.5 case covers a
// rate below one frame per second.
INSTANTIATE_TEST_SUITE_P(
    Texts, AdaptQualityDisplay,
    ::testing::Values(Display{57.8f, "57 FPS", "57.8 FPS", "Current Average Framerate is: 57.8"},
                      Display{50.0f, "50 FPS", "50 FPS", "Current Average Framerate is: 50"},
                      Display{19.99f, "19 FPS", "19.99 FPS", "Current Average Framerate is: 19.99"},
                      Display{0.5f, "0 FPS", "0.5 FPS", "Current Average Framerate is: 0.5"}));

TEST_F(AdaptQualityTest, QuietWithoutDebugFlag) {
  ASSERT_TRUE(LoadSceneText(kScene));  // has a label, no DebugFPS
  log_.Clear();
  // Runs beyond the first decision at 1 s, so the decision's own log line would be caught as well
  // as the one logged each frame.
  RunFor(1.5);
  EXPECT_EQ(log_.Count("FPS"), 0);
  EXPECT_EQ(log_.Count("Framerate"), 0);
  EXPECT_EQ(Find("Q")->GetComponent<Text>()->text(), "") << "the frame rate is a debug aid";
}

// A run that pins the quality level (--quality) keeps it: the controller takes no decision,
// whatever the frame rate, while the settings can still switch the level.
TEST_F(AdaptQualityTest, PinnedRunKeepsItsLevel) {
  // The flag is static, so a guard object restores it. This also works when a failed ASSERT leaves
  // the test early.
  struct Pin {
    Pin() { AdaptQuality::adaptive = false; }
    ~Pin() { AdaptQuality::adaptive = true; }
  } pin;
  ASSERT_TRUE(LoadSceneText(kScene));
  engine_->quality().Set(0, true);
  // Twelve seconds cover the moments at 1, 6 and 11 s at which an adaptive run would decide. At 60
  // fps such a decision would pick level 5, so staying at 0 is telling.
  auto decisions = Run(12, [](double) { return 1.0 / 60; });
  EXPECT_TRUE(decisions.empty());
  EXPECT_EQ(engine_->quality().level(), 0);
  EXPECT_TRUE(log_.Contains("AdaptQuality: the quality level is pinned at 0"));

  PlayerPrefs::SetInt("Quality", 1);
  Find("App")->GetComponent<AppController>()->LoadQuality();
  EXPECT_EQ(engine_->quality().level(), 1) << "the settings' quality still applies";
}

// The two intervals differ so that the surviving loop can be recognised. The first controller's 5
// s gives decisions at 1 and 6 s, whereas the second's 1 s would add one every second. The second
// scene has no AppController, so the decisions also depend on the first scene's one outliving the
// load.
TEST_F(AdaptQualityTest, SecondControllerIsDestroyedAndTheFirstKeepsDecidingAfterALoad) {
  ASSERT_TRUE(LoadSceneText(kScene, "first"));
  Frames(1);
  Ref<GameObject> first = AdaptQuality::instance;
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Q2", "components": [{"type": "AdaptQuality", "interval": 1}]}
  ]})",
                            "second"));
  Frames(1);
  EXPECT_EQ(Find("Q2"), nullptr);
  EXPECT_EQ(AdaptQuality::instance, first);
  auto decisions = Run(6.5, [](double) { return 0.02; });
  ASSERT_EQ(decisions.size(), 2u) << "one loop, every 5 s";
  EXPECT_NEAR(decisions[1].time, 6, 0.05);
}

TEST_F(AdaptQualityTest, MissingSettingsControllerIsLoggedAndTheLevelKept) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 2, "name": "Q", "components": [{"type": "AdaptQuality", "interval": 2}]}
  ]})"));
  engine_->quality().Set(2, true);
  RunFor(3.1);
  EXPECT_EQ(engine_->quality().level(), 2);
  // An interval of 2 puts the decisions at 1 and 3 s, both within the 3.1 s run, and each one logs
  // its own line.
  EXPECT_EQ(log_.Count("AdaptQuality needs a published AppController"), 2);
}

// An interval of 1 s or less leaves no wait between a decision and the reset: at 60 fps the
// decisions come every 60 frames, not 61.
class AdaptQualityShortInterval : public AdaptQualityTest,
                                  public ::testing::WithParamInterface<float> {};

TEST_P(AdaptQualityShortInterval, DecidesEverySecondAtSixtyFramesASecond) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "App", "components": [{"type": "AppController"}]},
    {"id": 2, "name": "Q", "components": [{"type": "AdaptQuality", "interval": )" +
                            std::to_string(GetParam()) +
                            R"(, "MaxLowFPS": 20, "MaxMedFPS": 40}]}]})"));
  // Counts frames instead of comparing times, since a single extra frame per loop would vanish in
  // a time tolerance.
  std::vector<int> decisionFrames;
  int switches = engine_->quality().switchCount();
  for (int frame = 1; frame <= 60 * 6; ++frame) {
    engine_->Frame(1.0 / 60);
    if (engine_->quality().switchCount() != switches) {
      switches = engine_->quality().switchCount();
      decisionFrames.push_back(frame);
      EXPECT_EQ(engine_->quality().level(), 5) << "60 fps is high quality; frame " << frame;
    }
  }
  // Must hold before the loop below means anything: with fewer than two decisions there would be
  // no gap to compare.
  ASSERT_GE(decisionFrames.size(), 5u);
  for (size_t i = 1; i < decisionFrames.size(); ++i) {
    EXPECT_EQ(decisionFrames[i] - decisionFrames[i - 1], 60) << "decision " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Intervals, AdaptQualityShortInterval, ::testing::Values(1.0f, 0.5f));

}  // namespace
}  // namespace rb
