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

const char* kAdaptQualityScene = R"({"objects": [
  {"id": 1, "name": "App", "components": [{"type": "AppController"}]},
  {"id": 2, "name": "Q", "components": [{"type": "Text"},
    {"type": "AdaptQuality", "interval": 5, "MaxLowFPS": 20, "MaxMedFPS": 40, "FPSText": 2}]}
]})";

TEST_F(AdaptQualityTest, AverageIsTheMeanOfPerFrameRates) {
  ASSERT_TRUE(LoadSceneText(kAdaptQualityScene));
  for (int i = 0; i < 5; ++i) {
    engine_->Frame(0.02);  // 50 fps
    engine_->Frame(0.04);  // 25 fps
  }
  engine_->Frame(0);  // a frame of no measurable length has no rate and is not counted
  // Every frame weighs the same: the mean of the rates, not the rate of the mean duration.
  EXPECT_NEAR(Controller().currentAverageFps, 37.5f, 1e-4);
  EXPECT_EQ(Controller().numberOfDataPoints, 10);

  AdaptQuality& q = Controller();
  q.numberOfDataPoints = 0;
  q.currentAverageFps = 0;
  EXPECT_FLOAT_EQ(q.UpdateCumulativeAverageFPS(10), 10);
  EXPECT_FLOAT_EQ(q.UpdateCumulativeAverageFPS(20), 15);
  EXPECT_FLOAT_EQ(q.UpdateCumulativeAverageFPS(30), 20);
}

TEST_F(AdaptQualityTest, EachDecisionWeighsOnlyTheSecondBeforeIt) {
  ASSERT_TRUE(LoadSceneText(kAdaptQualityScene));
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

TEST_P(AdaptQualityDisplay, LogsTheTruncatedAverageAndShowsItRounded) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "App", "components": [{"type": "AppController"}]},
    {"id": 2, "name": "Q", "components": [{"type": "Text"},
      {"type": "AdaptQuality", "interval": 5, "FPSText": 2, "DebugFPS": true}]}
  ]})"));
  Frames(1);
  // A mean over very many frames: the frames still to come cannot move it.
  Controller().currentAverageFps = GetParam().average;
  Controller().numberOfDataPoints = 1'000'000'000;
  log_.Clear();
  Frames(1);
  EXPECT_EQ(log_.Lines().front().text, GetParam().logged);
  EXPECT_EQ(Find("Q")->GetComponent<Text>()->text(), GetParam().shown);
  RunFor(1);
  EXPECT_TRUE(log_.Contains(GetParam().decided));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AdaptQualityDisplay,
    ::testing::Values(Display{57.8f, "57 FPS", "58 FPS", "Current Average Framerate is: 57.8"},
                      Display{50.0f, "50 FPS", "50 FPS", "Current Average Framerate is: 50"},
                      Display{19.99f, "19 FPS", "20 FPS", "Current Average Framerate is: 19.99"},
                      Display{0.5f, "0 FPS", "1 FPS", "Current Average Framerate is: 0.5"}));

// The counter shows every frame, paused or not, and the frame right after a reset (nothing
// counted yet) does not read "0 FPS".
TEST_F(AdaptQualityTest, TheCounterGoesOnWhilePausedAndNeverReadsZeroAtAReset) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "App", "components": [{"type": "AppController"}]},
    {"id": 2, "name": "Q", "components": [{"type": "Text"},
      {"type": "AdaptQuality", "interval": 5, "FPSText": 2, "DebugFPS": true}]}
  ]})"));
  auto shown = [&] { return Find("Q")->GetComponent<Text>()->text(); };
  engine_->time().timeScale = 0;  // the pause
  for (int i = 0; i < 30; ++i) engine_->Frame(0.02);
  EXPECT_EQ(shown(), "50 FPS") << "paused";
  engine_->time().timeScale = 1;
  while (Controller().numberOfDataPoints != 0) {
    engine_->Frame(0.02);
    ASSERT_LT(engine_->time().gameTime, 6.0) << "no reset 5 s after the start";
  }
  EXPECT_EQ(shown(), "50 FPS") << "at the reset";
  engine_->Frame(0.02);
  EXPECT_EQ(shown(), "50 FPS") << "the frame after the reset";
}

TEST_F(AdaptQualityTest, QuietWithoutDebugFlag) {
  ASSERT_TRUE(LoadSceneText(kAdaptQualityScene));  // has a label, no DebugFPS
  log_.Clear();
  RunFor(1.5);
  EXPECT_EQ(log_.Count("FPS"), 0);
  EXPECT_EQ(log_.Count("Framerate"), 0);
  EXPECT_EQ(Find("Q")->GetComponent<Text>()->text(), "") << "the frame rate is a debug aid";
}

// A run that pins the quality level (--quality) keeps it: the controller takes no decision,
// whatever the frame rate, while the settings can still switch the level.
TEST_F(AdaptQualityTest, PinnedRunKeepsItsLevel) {
  struct Pin {
    Pin() { AdaptQuality::adaptive = false; }
    ~Pin() { AdaptQuality::adaptive = true; }
  } pin;
  ASSERT_TRUE(LoadSceneText(kAdaptQualityScene));
  engine_->quality().Set(0, true);
  auto decisions = Run(12, [](double) { return 1.0 / 60; });
  EXPECT_TRUE(decisions.empty());
  EXPECT_EQ(engine_->quality().level(), 0);
  EXPECT_TRUE(log_.Contains("AdaptQuality: the quality level is pinned at 0"));

  PlayerPrefs::SetInt("Quality", 1);
  Find("App")->GetComponent<AppController>()->LoadQuality();
  EXPECT_EQ(engine_->quality().level(), 1) << "the settings' quality still applies";
}

/// A start with a stored player's choice (or none, or a damaged one) and whether the run pins the
/// level on its command line.
struct StartCase {
  const char* what;
  int stored;  // "QualityLevel", or kNone
  bool pinnedByCommandLine;
  int expectedLevel;   // after 12 s of 20 fps frames, which alone choose level 3
  const char* logged;  // or nullptr: the controller says nothing
};
constexpr int kNone = -100;

class AdaptQualityStart : public AdaptQualityTest, public ::testing::WithParamInterface<StartCase> {
 protected:
  void TearDown() override {
    AdaptQuality::adaptive = true;
    AdaptQualityTest::TearDown();
  }
};

TEST_P(AdaptQualityStart, RestoresThePlayersLevelUnlessTheCommandLinePinsOne) {
  const StartCase& c = GetParam();
  if (c.stored != kNone) store_->SetInt(AdaptQuality::kChosenLevelKey, c.stored);
  AdaptQuality::adaptive = !c.pinnedByCommandLine;
  engine_->quality().Set(2, true);  // the level a --quality 2 would have set
  ASSERT_TRUE(LoadSceneText(kAdaptQualityScene));
  Run(12, [](double) { return 0.05; });
  EXPECT_EQ(engine_->quality().level(), c.expectedLevel) << c.what;
  if (c.logged) {
    EXPECT_TRUE(log_.Contains(c.logged)) << c.what;
  } else {
    EXPECT_EQ(log_.Count("AdaptQuality"), 0) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Starts, AdaptQualityStart,
    ::testing::Values(
        StartCase{"nothing chosen", kNone, false, 3, nullptr},
        StartCase{"Auto chosen", -1, false, 3, nullptr},
        StartCase{"Very High chosen", 4, false, 4,
                  "AdaptQuality: the player's quality level 4 (Very High) holds"},
        StartCase{"Very Low chosen", 0, false, 0, "quality level 0 (Very Low) holds"},
        StartCase{"a level that does not exist", 9, false, 3,
                  "AdaptQuality: stored quality level 9 does not exist; the frame rate chooses"},
        StartCase{"pinned by the command line", 5, true, 2,
                  "AdaptQuality: the quality level is pinned at 2"}));

// Choosing in the settings: a level holds and is stored; Auto hands the choice back to the frame
// rate at once, in the loop that already runs.
TEST_F(AdaptQualityTest, AChosenLevelHoldsAndAutoGivesTheChoiceBack) {
  ASSERT_TRUE(LoadSceneText(kAdaptQualityScene));
  AdaptQuality::Choose(5);
  EXPECT_EQ(store_->GetInt(AdaptQuality::kChosenLevelKey, kNone), 5);
  EXPECT_TRUE(Run(7, [](double) { return 0.05; }).empty());
  EXPECT_EQ(engine_->quality().level(), 5);
  AdaptQuality::Choose(std::nullopt);
  EXPECT_TRUE(AdaptQuality::adaptive);
  EXPECT_EQ(store_->GetInt(AdaptQuality::kChosenLevelKey, kNone), -1);
  Run(12, [](double) { return 0.05; });
  EXPECT_EQ(engine_->quality().level(), 3);
}

TEST_F(AdaptQualityTest, SecondControllerIsDestroyedAndTheFirstKeepsDecidingAfterALoad) {
  ASSERT_TRUE(LoadSceneText(kAdaptQualityScene, "first"));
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
