#include <gtest/gtest.h>

#include <algorithm>
#include <fmt/format.h>
#include <string>

#include "engine/core/GameObject.h"

#include "engine/scene/AsyncOperation.h"
#include "engine/ui/Slider.h"

#include "game/ads/AdsManager.h"

#include "tests/game/ads/AdsGameFixture.h"

namespace rb {
namespace {

// The splash scene: the ads manager, the progress bar and the splash.
constexpr const char* kSplash = R"({"objects": [
  {"id": 1, "name": "Ads", "components": [{"type": "AdsManager", "showTestAds": true}]},
  {"id": 2, "name": "Bar", "components": [{"type": "Slider"}]},
  {"id": 3, "name": "Splash", "components": [{"type": "Splash", "sliderBar": 2}]}]})";

class SplashTest : public test::AdsGameFixture {
 protected:
  void SetUp() override {
    AdsGameFixture::SetUp();
    // The SDK never gets ready during these tests, so only the test moves canStartGame.
    AdsProfile profile;
    profile.initLatency = 1e6;
    UseProfile(profile);
    // A main scene big enough that the background load takes many frames.
    std::string main = R"({"objects": [)";
    for (int i = 1; i <= 40; ++i) {
      if (i > 1) main += ',';
      main += fmt::format(R"({{"id": {0}, "name": "Main{0}"}})", i);
    }
    WriteScene("main", main + "]}");
    WriteSceneList(R"(["splash", "main"])");
    // Every read of the load clock takes 1 ms, so the 4 ms budget builds a few objects a frame.
    engine_->scenes().SetLoadClock([t = 0.0]() mutable { return t += 0.001; });
  }
  void StartSplash() {
    WriteScene("splash", kSplash);
    ASSERT_TRUE(engine_->scenes().LoadScene(0));
  }
  int Scene() { return engine_->scenes().activeSceneIndex(); }
  Slider& Bar() { return *Find("Bar")->GetComponent<Slider>(); }
};

TEST_F(SplashTest, WaitsWithTheBarFullUntilTheGameMayStartAndSwitchesOnTheNextFrame) {
  StartSplash();
  float last = 0;
  int frames = 0;
  while (Bar().value() < 1.0f && frames < 100) {
    Frames(1);
    ++frames;
    ASSERT_EQ(Scene(), 0);
    EXPECT_FALSE(Find("Bar")->activeSelf()) << "hidden for the whole life of the splash";
    EXPECT_GE(Bar().value(), last);
    last = Bar().value();
  }
  EXPECT_GT(frames, 2) << "the background load takes several frames";
  // The load is held at 0.9, which reads as a full bar; the splash waits there.
  Frames(30);
  EXPECT_EQ(Scene(), 0);
  EXPECT_FLOAT_EQ(Bar().value(), 1.0f);
  AdsManager::instance->canStartGame = true;
  Frames(1);
  EXPECT_EQ(Scene(), 1);
  EXPECT_TRUE(Find("Main40"));
  EXPECT_FALSE(Find("Splash"));
  EXPECT_TRUE(AdsManager::instance) << "the ads manager survives the switch";
}

TEST_F(SplashTest, WithTheGameAllowedToStartSwitchesOnTheFrameTheLoadCompletes) {
  StartSplash();
  AdsManager::instance->canStartGame = true;
  int frames = 0;
  while (Scene() == 0 && frames < 100) {
    // The bar reads 1 only once the load is complete, and that same frame switches.
    EXPECT_LT(Bar().value(), 1.0f);
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(Scene(), 1);
  EXPECT_GT(frames, 2);
}

TEST_F(SplashTest, AllowsActivationOnlyOnceTheLoadIsNinetyPercentDone) {
  StartSplash();
  AdsManager::instance->canStartGame = true;
  int heldBack = 0, allowedEarly = 0, frames = 0;
  while (Scene() == 0 && frames < 100) {
    Frames(1);
    ++frames;
    const AsyncOperation* load = engine_->scenes().backgroundLoad();
    if (!load) break;
    // The splash saw this progress when it last ran, after this frame's share of the load.
    const float ratio = std::clamp(load->progress / 0.9f, 0.0f, 1.0f);
    EXPECT_EQ(load->allowSceneActivation, ratio >= 0.9f) << "at progress " << load->progress;
    if (!load->allowSceneActivation) ++heldBack;
    if (load->allowSceneActivation && load->progress < 0.9f) ++allowedEarly;
  }
  EXPECT_EQ(Scene(), 1);
  EXPECT_GT(heldBack, 2) << "held back for several frames though the game may start";
  EXPECT_GT(allowedEarly, 0) << "allowed from 90 % of the load, before it completes";
}

TEST_F(SplashTest, WithoutAnAdsManagerLogsAndStartsAnyway) {
  WriteScene("splash", R"({"objects": [{"id": 3, "name": "Splash", "components": [
    {"type": "Splash"}]}]})");
  ASSERT_TRUE(engine_->scenes().LoadScene(0));
  for (int frames = 0; frames < 100 && Scene() != 1; ++frames) Frames(1);
  EXPECT_EQ(Scene(), 1);
  EXPECT_EQ(log_.Count("Splash: no AdsManager is live"), 1);
}

}  // namespace
}  // namespace rb
