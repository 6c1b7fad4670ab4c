/*
 * Tests small scene scripts that act after a delay, on each frame or when something changes: a
 * timed action list, an orbiting camera, a text-change trigger, timed destruction, crowd animation
 * and detaching from a parent. Each test loads a scene, advances the clock and looks at the
 * objects. A frame lasts 0.02 s, and delays are pinned from both sides by stopping just short of
 * the moment and then stepping past it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Objects.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include "game/effects/customAction.h"

#include "tests/game/effects/CrowdClips.h"
#include "tests/support/GameFixture.h"

namespace rb {
namespace {

class SceneUtilitiesTest : public test::GameFixture {};

TEST_F(SceneUtilitiesTest, CustomActionRunsItsListOnceAfterTheWait) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Bar", "components": [{"type": "Slider", "maxValue": 100}]},
    {"id": 2, "name": "Act", "components": [{"type": "customAction", "TimeToWait": 0.5,
      "List": [{"target": 1, "component": "Slider", "method": "SetValue", "arg": 7}]}]}
  ]})"));
  Slider& bar = *Find("Bar")->GetComponent<Slider>();
  // 0.46 s falls short of the 0.5 s wait, and 0.1 s more makes 0.56 s. The margin of two frames on
  // the near side allows for rounding to whole frames.
  RunFor(0.46);
  EXPECT_EQ(bar.value(), 0);
  RunFor(0.1);
  EXPECT_EQ(bar.value(), 7);
  // Overwrites the 7, so a second run of the list would show as a change back.
  bar.SetValue(1);
  RunFor(2);
  EXPECT_EQ(bar.value(), 1) << "never again";
}

TEST_F(SceneUtilitiesTest, RotateCamOrbitsTheStartPointAt200DegreesASecond) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Target", "position": [0, 0, 0]},
    {"id": 2, "name": "Cam", "position": [0, 0, -10], "components": [{"type": "RotateCam", "target": 1}]}
  ]})"));
  Frames(1);  // Start looks at the target; the first Update turns one frame
  Find("Target")->transform().SetPosition({50, 0, 0});  // later moves are ignored
  Vector3 before = Find("Cam")->transform().position();
  Frames(9);  // 0.18 s at 200 deg/s = 36 degrees
  Vector3 after = Find("Cam")->transform().position();
  // The orbit's centre is the origin, so both positions serve as directions from it. acos gives 0
  // to 180 degrees without a sign, so the turn measured has to stay below half a circle.
  float turned = glm::degrees(std::acos(glm::dot(glm::normalize(before), glm::normalize(after))));
  EXPECT_NEAR(turned, 36, 0.1);
  EXPECT_NEAR(glm::length(after), 10, 1e-3) << "orbits the start point, not the moved target";
}

TEST_F(SceneUtilitiesTest, TextChangeFiresGoOncePerChange) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "L", "components": [{"type": "Text", "text": "1"}, {"type": "Animator"},
      {"type": "AnimateTextOnChange"}]}
  ]})"));
  // Lets the script take in the first text, so that the later change to "2" is the first one it
  // can count.
  Frames(2);
  Text& text = *Find("L")->GetComponent<Text>();
  Animator& animator = *Find("L")->GetComponent<Animator>();
  text.SetText("2");
  Frames(2);
  // Writing the same text again is not a change, so the count must stay at 1.
  text.SetText("2");
  Frames(2);
  EXPECT_EQ(animator.TriggerCount("Go"), 1);
  text.SetText("3");
  Frames(2);
  EXPECT_EQ(animator.TriggerCount("Go"), 2);
}

TEST_F(SceneUtilitiesTest, DestroyScriptRemovesItsObjectAfterTheDelay) {
  ASSERT_TRUE(LoadSceneText(
      R"({"objects": [{"id": 1, "name": "Puff", "components": [{"type": "DestroyScript"}]}]})"));
  // The script's default delay has to end between 0.48 s and 0.48 + 0.06 = 0.54 s.
  RunFor(0.48);
  EXPECT_NE(Find("Puff"), nullptr);
  RunFor(0.06);
  EXPECT_EQ(Find("Puff"), nullptr);
}

TEST_F(SceneUtilitiesTest, AudienceLoopsOneOfTheFirstFiveClipsAtARandomTime) {
  std::string members;
  // Forty members with ids 2 to 41, all children of the crowd object. The number keeps the random
  // choice from upsetting the test: with even odds over five clips, the chance that forty members
  // use only two or fewer is about 1 in 10^15.
  for (int i = 2; i < 42; ++i) {
    members += ",{\"id\": " + std::to_string(i) +
               ", \"parent\": 1, \"components\": [{\"type\": \"Animation\", "
               "\"clips\": " +
               test::kCrowdClips + "}]}";
  }
  ASSERT_TRUE(
      LoadSceneText("{\"objects\": [{\"id\": 1, \"name\": \"Crowd\", \"components\": [{\"type\": "
                    "\"Audience\"}]}" +
                    members + "]}"));
  Frames(1);
  std::set<std::string> chosen;
  for (Animation* a : Find("Crowd")->GetComponentsInChildren<Animation>()) {
    EXPECT_EQ(a->wrapMode, WrapMode::Loop);
    for (const AnimationState& s : a->states()) {
      // Only the clip that was chosen is enabled; the others say nothing about the choice.
      if (!s.enabled) continue;
      chosen.insert(s.name);
      // The time already includes any play since the start in this first frame. The clips last 4
      // s, so a start close to the end would fail.
      EXPECT_LE(s.time, 3.1f);
    }
  }
  // The sixth clip in the list, which must stay out of the choice.
  EXPECT_FALSE(chosen.count("celebration3"));
  EXPECT_GE(chosen.size(), 3u) << "members move out of step";
}

TEST_F(SceneUtilitiesTest, DetachingKeepsTheWorldPlacement) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Root", "position": [5, 0, 0]},
    {"id": 2, "name": "A", "parent": 1, "position": [1, 0, 0], "components": [{"type": "ParentNull"}]},
    {"id": 3, "name": "B", "parent": 1, "position": [2, 0, 0], "components": [{"type": "parent"}]}
  ]})"));
  // A plain name finds an object at the top level, while a child needs its path, such as "Root/A".
  // Finding A before any frame has run therefore shows that it has already left Root.
  EXPECT_NE(Find("A"), nullptr) << "ParentNull detaches as soon as it is active";
  Frames(1);
  EXPECT_NE(Find("B"), nullptr) << "parent detaches when it starts";
  // The local positions become world ones: 5 + 1 = 6 for A and 5 + 2 = 7 for B. Dropping the
  // parent without converting would leave them at 1 and 2.
  EXPECT_NEAR(Find("A")->transform().position().x, 6, 1e-5);
  EXPECT_NEAR(Find("B")->transform().position().x, 7, 1e-5);
}

}  // namespace
}  // namespace rb
