/*
 * Runs small effect components inside JSON scenes: a test loads a scene text, changes a field or
 * an active flag, steps frames where the effect needs them, then looks objects up by name to see
 * the result. Several cases reload the scene in a loop, so each pass starts from freshly built
 * objects. Effects that act on creation or activation are checked without stepping a frame, while
 * per-frame effects are checked after one or more. The captured log is the second output, used for
 * components whose references are left unset.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Objects.h"

#include "engine/anim/Animation.h"
#include "engine/ui/Image.h"

#include "game/effects/DestroyMenuItem.h"
#include "game/effects/ParentNull.h"
#include "game/effects/RotateCam.h"
#include "game/effects/vossel.h"

#include "tests/game/effects/CrowdClips.h"
#include "tests/support/GameFixture.h"

namespace rb {
namespace {

class SceneUtilityHooksTest : public test::GameFixture {};

// One way of switching a component off. The name labels a failing case, and apply receives the
// object that carries the component, not the panel.
struct SwitchOff {
  const char* name;
  std::function<void(GameObject&)> apply;
};

TEST_F(SceneUtilityHooksTest, DestroyMenuItemDestroysThePanelWhenSwitchedOff) {
  const std::vector<SwitchOff> cases = {
      {"behaviour disabled",
       [](GameObject& go) { go.GetComponent<DestroyMenuItem>()->SetEnabled(false); }},
      {"object deactivated", [](GameObject& go) { go.SetActive(false); }},
      {"object destroyed", [](GameObject& go) { Destroy(go); }},
  };
  // The panel is gone after a pass, so the scene is loaded again for the next way of switching
  // off.
  for (const SwitchOff& c : cases) {
    ASSERT_TRUE(LoadSceneText(R"({"objects": [
      {"id": 1, "name": "Panel"},
      {"id": 2, "name": "Item", "components": [{"type": "DestroyMenuItem", "MenuPanel3D": 1}]}
    ]})"));
    Frames(2);
    // The panel has to outlive two ordinary frames first; otherwise a component that destroyed it
    // at start would pass the final check as well.
    ASSERT_NE(Find("Panel"), nullptr) << c.name;
    c.apply(*Find("Item"));
    Frames(1);
    EXPECT_EQ(Find("Panel"), nullptr) << c.name;
  }
}

TEST_F(SceneUtilityHooksTest, DestroyMenuItemWithoutAPanelDestroysNothing) {
  // An empty MenuPanel3D may be a panel destroyed earlier, so switching off is quietly a no-op.
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Other"},
    {"id": 2, "name": "Item", "components": [{"type": "DestroyMenuItem"}]}
  ]})"));
  Frames(2);
  Find("Item")->SetActive(false);
  Frames(1);
  EXPECT_NE(Find("Other"), nullptr);
  EXPECT_NE(Find("Item"), nullptr);
  EXPECT_FALSE(log_.Contains("DestroyMenuItem"));
}

TEST_F(SceneUtilityHooksTest, SetActiveShowsItsObjectWhenCreated) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Button", "active": false},
    {"id": 2, "name": "Shower", "components": [{"type": "setActive", "btnn": 1}]}
  ]})"));
  // Before any frame: creation alone is enough.
  EXPECT_TRUE(Find("Button")->activeSelf());
  // An exact count shows that creation runs the hook once, not once for the load and again for the
  // activation.
  EXPECT_EQ(log_.Count("haha"), 1);
}

TEST_F(SceneUtilityHooksTest, OnenableShowsTheRageButtonEveryTimeItBecomesActive) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Rage", "tag": "Rage"},
    {"id": 2, "name": "Other"},
    {"id": 3, "name": "ByTag", "active": false, "components": [{"type": "onenable"}]},
    {"id": 4, "name": "Wired", "active": false, "components": [{"type": "onenable", "btn": 2}]}
  ]})"));
  // The wired object starts active, so it is hidden first; only then can the check two lines down
  // tell that the activation showed it.
  Find("Other")->SetActive(false);
  Find("Wired")->SetActive(true);
  EXPECT_TRUE(Find("Other")->activeSelf());

  Find("ByTag")->SetActive(true);  // looked up while the button is active, then kept
  Find("Rage")->SetActive(false);
  // Going inactive and active again produces a second activation. By then the tagged object is
  // inactive, so this passes on the reference kept from the first one.
  Find("ByTag")->SetActive(false);
  Find("ByTag")->SetActive(true);
  EXPECT_TRUE(Find("Rage")->activeSelf());
}

TEST_F(SceneUtilityHooksTest, ParentNullDetachesOnEveryActivation) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Root", "position": [5, 0, 0]},
    {"id": 2, "name": "Other", "position": [0, 3, 0]},
    {"id": 3, "name": "Loose", "parent": 1, "position": [1, 0, 0], "components": [{"type": "ParentNull"}]}
  ]})"));
  GameObject& loose = *Find("Loose");
  // Loading alone has already detached the object, since no frame has run yet.
  EXPECT_EQ(loose.transform().parent(), nullptr);
  // The object is put under a new parent to give the next activation something to detach. Passing
  // true keeps its world position, which the distance check below relies on.
  loose.transform().SetParent(&Find("Other")->transform(), true);
  Find("Other")->SetActive(false);
  Find("Other")->SetActive(true);  // re-activating the parent re-activates the behaviour
  EXPECT_EQ(loose.transform().parent(), nullptr);
  // The world position stays at the loaded parent's 5 plus the local 1, giving x = 6. The second
  // parent's y of 3 must not show up.
  EXPECT_NEAR(glm::distance(loose.transform().position(), Vector3(6, 0, 0)), 0, 1e-5);
}

TEST_F(SceneUtilityHooksTest, RotateCamFacesThePointAndKeepsItsDistance) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Target", "position": [0, 1, 0]},
    {"id": 2, "name": "Cam", "position": [0, 1, -10], "components": [{"type": "RotateCam", "target": 1, "speedMod": 4.5}]}
  ]})"));
  Frames(1);
  Transform& cam = Find("Cam")->transform();
  // After one frame the component's point equals the target's world position.
  EXPECT_NEAR(glm::distance(Find("Cam")->GetComponent<RotateCam>()->point, Vector3(0, 1, 0)), 0,
              1e-6);
  // The frame already run plus 49 more make the 50. A quarter turn takes the camera from 10 behind
  // the target on z to 10 beside it on x, at the same height.
  RunFor(0.98);  // 50 frames of 0.02 s at 20 x 4.5 = 90 degrees a second
  EXPECT_NEAR(glm::distance(cam.position(), Vector3(-10, 1, 0)), 0, 0.05);
  EXPECT_NEAR(glm::dot(cam.forward(), Vector3(1, 0, 0)), 1, 1e-3) << "still facing the point";
}

TEST_F(SceneUtilityHooksTest, VosselShowsTheButtonFromNinetyFivePercent) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Meter", "components": [{"type": "Image"}, {"type": "vossel", "img": 1}]},
    {"id": 2, "name": "Rage", "tag": "Rage"}
  ]})"));
  Image& meter = *Find("Meter")->GetComponent<Image>();
  // The values 0.949 and 0.95 sit on either side of the threshold. The closing 0.5 follows a full
  // meter, so the button must also be hidden again and not merely shown once.
  for (float fill : {0.0f, 0.949f, 0.95f, 1.0f, 0.5f}) {
    meter.SetFillAmount(fill);
    Frames(1);
    EXPECT_EQ(Find("Rage")->activeSelf(), fill >= 0.95f) << fill;
  }
}

TEST_F(SceneUtilityHooksTest, AudienceDrawsTheSameCrowdForTheSameSeed) {
  // Builds the whole crowd anew and returns its picks as text. The ten children get ids 2 to 11,
  // as id 1 is the crowd object, and each entry brings its own leading comma so it can be appended
  // straight after that object.
  auto crowd = [&] {
    std::string members;
    for (int i = 2; i < 12; ++i) {
      members += ",{\"id\": " + std::to_string(i) +
                 ", \"parent\": 1, \"components\": [{\"type\": \"Animation\", \"clips\": " +
                 test::kCrowdClips + "}]}";
    }
    // The seed is set before loading, so draws made during the load and during the first frame
    // both start from the same point in the sequence.
    engine_->random().Seed(42);
    EXPECT_TRUE(
        LoadSceneText("{\"objects\": [{\"id\": 1, \"name\": \"Crowd\", \"components\": [{\"type\": "
                      "\"Audience\"}]}" +
                      members + "]}"));
    Frames(1);
    std::vector<std::string> picks;
    for (Animation* a : Find("Crowd")->GetComponentsInChildren<Animation>()) {
      for (const AnimationState& s : a->states()) {
        // A target weight above zero marks the state a member is playing or fading to. Joining its
        // name and time makes both the chosen clip and its start offset part of the comparison.
        if (s.targetWeight > 0) picks.push_back(s.name + "@" + std::to_string(s.time));
      }
    }
    return picks;
  };
  auto first = crowd();
  // Ten picks for ten members; without this, two empty crowds would compare equal.
  EXPECT_EQ(first.size(), 10u);
  EXPECT_EQ(crowd(), first);
}

// Pairs the JSON of a component that has none of its references with the message it must log. One
// component may appear twice when it reports two separate gaps.
struct Unwired {
  const char* component;
  const char* logged;
};

TEST_F(SceneUtilityHooksTest, MissingWiringIsLoggedAndHarmless) {
  const std::vector<Unwired> cases = {
      {R"({"type": "vossel"})", "vossel on 'U' has no img"},
      {R"({"type": "setActive"})", "setActive on 'U' has no btnn"},
      {R"({"type": "onenable"})", "onenable on 'U' found no object tagged Rage"},
      {R"({"type": "AnimateTextOnChange"})", "AnimateTextOnChange on 'U' has no Text"},
      {R"({"type": "AnimateTextOnChange"})", "AnimateTextOnChange on 'U' has no Animator"},
      {R"({"type": "RotateCam"})", "RotateCam on 'U' has no target"},
  };
  for (const Unwired& c : cases) {
    // Without clearing, a message from an earlier case with the same component could satisfy this
    // one.
    log_.Clear();
    ASSERT_TRUE(
        LoadSceneText(std::string(R"({"objects": [{"id": 1, "name": "U", "components": [)") +
                      c.component + "]}]}"));
    Frames(3);
    // Switching the object off runs the deactivation path with the references still missing, so
    // that path must cope as well as the per-frame one.
    Find("U")->SetActive(false);
    Frames(1);
    EXPECT_TRUE(log_.Contains(c.logged)) << c.component;
  }
}

}  // namespace
}  // namespace rb
