/*
 * Runs the Lighting component on a point light and follows the light's intensity over time. Make
 * builds a scene from a fragment of Lighting fields and sets the starting intensity; Trace then
 * samples once per frame. With frames of 0.02 s, index i of a trace is the value (i + 1) * 0.02 s
 * after the start. The tests cover the plain fade, flicker, hold, blink and reversal.
 */
#include <gtest/gtest.h>

#include "engine/render/Light.h"

#include "game/effects/Lighting.h"

#include "tests/support/GameFixture.h"

namespace rb {
namespace {

class LightingTest : public test::GameFixture {
 protected:
  /// A light with the given Lighting fields (a JSON fragment) and intensity.
  Light& Make(const std::string& fields, float intensity) {
    // `fields` is pasted directly behind the component's type, so it must be empty or begin with a
    // comma.
    EXPECT_TRUE(LoadSceneText(R"({"objects": [{"id": 1, "name": "Sky", "components": [
      {"type": "Light", "lightType": "Point"}, {"type": "Lighting")" +
                              fields + "}]}]}"));
    Light& light = *Find("Sky")->GetComponent<Light>();
    // Set after loading but before the first frame, so the effect starts from this value.
    light.SetIntensity(intensity);
    return light;
  }
  /// Intensity after each of `frames` frames.
  std::vector<float> Trace(Light& light, int frames) {
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      out.push_back(light.intensity());
    }
    return out;
  }
};

TEST_F(LightingTest, FadesAtTheRateUntilDark) {
  Light& light = Make("", 2);
  auto trace = Trace(light, 120);
  // Index 49 is 50 frames or 1 s in: at the default rate of 1 per second, 2 has dropped to 1.
  EXPECT_NEAR(trace[49], 1.0f, 0.03f);  // 1 s in
  EXPECT_EQ(trace[105], 0.0f) << "stopped about 2 s after start";
  EXPECT_EQ(trace[119], 0.0f);
}

TEST_F(LightingTest, FlickerBouncesBetweenTheBounds) {
  Light& light =
      Make(R"(, "flashingFlg": true, "minLight": 0.2, "maxLight": 1.5, "lighting": 3)", 0.5f);
  auto trace = Trace(light, 200);
  // Skips the first 0.4 s, so both bounds have to be reached after the run-up.
  float lo = *std::min_element(trace.begin() + 20, trace.end());
  float hi = *std::max_element(trace.begin() + 20, trace.end());
  EXPECT_NEAR(lo, 0.2f, 0.07f);
  EXPECT_NEAR(hi, 1.5f, 0.07f);
}

TEST_F(LightingTest, FlickerEndsWithAFinalBurstThenFades) {
  Light& light = Make(R"(, "flashingFlg": true, "minLight": 0.2, "maxLight": 1.5, "lighting": 3,
                        "flashingOff": 2, "flashingOffPower": 0.5, "flashingOffIntensity": 4)",
                      0.5f);
  // One frame past `flashingOff`. The flicker never exceeds about 1.5, so a value of 4 can only be
  // the burst; a second at 0.5 then leaves 3.5.
  RunFor(2.02);
  EXPECT_NEAR(light.intensity(), 4.0f, 0.02f);
  RunFor(1.0);
  EXPECT_NEAR(light.intensity(), 3.5f, 0.03f) << "fades at 0.5 per second";
}

TEST_F(LightingTest, HoldPausesTheFadeAndBlinkSwitchesTheLightOff) {
  Light& light = Make(R"(, "keepOnTime": 1, "keepTime": 0.5)", 3);
  auto trace = Trace(light, 100);
  // These samples lie at 1.22 s and 1.42 s, both inside the hold. The next pair, at 1.62 s and
  // 1.82 s, should differ by about 0.2.
  EXPECT_NEAR(trace[60] - trace[70], 0.0f, 1e-5) << "held between 1 s and 1.5 s";
  EXPECT_GT(trace[80] - trace[90], 0.15f) << "fading again after 1.5 s";

  Light& blinking = Make(R"(, "flashFlg": true, "flashTimer": 0.3)", 1);
  Frames(1);
  EXPECT_FALSE(blinking.enabled());
  float during = blinking.intensity();
  // Brings the blink to 0.22 s, still short of its 0.3 s. The second run reaches 0.42 s, when the
  // light is on again.
  RunFor(0.2);
  EXPECT_EQ(blinking.intensity(), during) << "no fade while switched off";
  RunFor(0.2);
  EXPECT_TRUE(blinking.enabled());
}

TEST_F(LightingTest, ReverseTurnsTheFadeIntoABrightening) {
  Light& light = Make(R"(, "revOnTime": 0.5)", 2);
  RunFor(0.5);
  float atReverse = light.intensity();
  RunFor(0.5);
  // Half a second of brightening at 1 per second adds about 0.5; the 0.4 leaves room for a few
  // frames.
  EXPECT_GT(light.intensity(), atReverse + 0.4f);
}

}  // namespace
}  // namespace rb
