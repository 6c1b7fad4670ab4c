/*
 * Drives a toggle with queued pointer clicks and checks its state, its check mark and the calls in
 * its listener list. The scene is joined from a head, optional extra calls and a tail, so a test
 * can extend the list without repeating the JSON. Loading comes first, then the UI event system
 * joins the engine, and from there each click takes two frames.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEventSystem.h"

#include "tests/support/EngineFixture.h"

namespace rb {
namespace {

// A toggle in the middle of the canvas (200×100) with a check mark, passing its state to a
// second toggle ("Mirror") through a dynamic call; a test may add calls to its list.
constexpr const char* kToggleScene = R"({"objects": [
  {"id": 1, "name": "Canvas", "components": [{"type": "Canvas"},
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]},
  {"id": 2, "name": "Option", "parent": 1, "components": [
    {"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"}, {"type": "Button"},
    {"type": "Toggle", "graphic": 3, "onValueChanged": [
      {"target": 4, "component": "Toggle", "method": "SetIsOn", "dynamic": true})";
// (SceneWith puts further calls of the toggle's list here.)
constexpr const char* kToggleSceneTail = R"(]}]},
  {"id": 3, "name": "Check", "parent": 2, "components": [{"type": "RectTransform"}]},
  {"id": 4, "name": "Mirror", "components": [{"type": "Button"}, {"type": "Toggle", "isOn": true}]},
  {"id": 5, "name": "Out", "components": [{"type": "Slider", "maxValue": 10}]}
]})";

// The head ends right after the first call of the list, so a non-empty `extraCall` has to start
// with a comma.
std::string SceneWith(const std::string& extraCall) {
  return std::string(kToggleScene).append(extraCall).append(kToggleSceneTail);
}

class ToggleTest : public test::EngineFixture {
 protected:
  void Load(const std::string& extraCall = "") {
    ASSERT_TRUE(LoadSceneText(SceneWith(extraCall)));
    events_ = std::make_unique<UiEventSystem>(engine_->world(), engine_->input());
    engine_->AddSystem(*events_);
    Frames(1);
  }
  void TearDown() override {
    // The engine was given a reference to an object this fixture owns, so it is detached before
    // the base teardown. It is null in a test that loads the scene text without Load.
    if (events_) engine_->RemoveSystem(*events_);
    EngineFixture::TearDown();
  }
  void ClickCentre() {
    engine_->input().SetPointer({640, 360});
    engine_->input().QueuePointerButton(0, true);
    // Press and release get a frame each, so the event system sees the button held before it goes
    // up.
    Frames(1);
    engine_->input().QueuePointerButton(0, false);
    Frames(1);
  }
  Toggle* ToggleOf(const char* path) { return Find(path)->GetComponent<Toggle>(); }
  std::unique_ptr<UiEventSystem> events_;
};

TEST_F(ToggleTest, EachClickFlipsItShowsTheCheckMarkAndPassesTheNewState) {
  Load();
  EXPECT_FALSE(ToggleOf("Canvas/Option")->isOn());
  EXPECT_FALSE(Find("Canvas/Option/Check")->activeSelf()) << "off at start: no check mark";
  // Mirror starts on while Option starts off, so a listener call during loading would have
  // switched it off.
  EXPECT_TRUE(ToggleOf("Mirror")->isOn()) << "a loaded state calls no listener";
  ClickCentre();
  EXPECT_TRUE(ToggleOf("Canvas/Option")->isOn());
  EXPECT_TRUE(Find("Canvas/Option/Check")->activeSelf());
  EXPECT_TRUE(ToggleOf("Mirror")->isOn());
  ClickCentre();
  EXPECT_FALSE(ToggleOf("Canvas/Option")->isOn());
  EXPECT_FALSE(Find("Canvas/Option/Check")->activeSelf());
  EXPECT_FALSE(ToggleOf("Mirror")->isOn()) << "the dynamic call received false";
}

// The event carries a bool and SetValue takes a number. The extra call is skipped, and the slider
// stays at 0.
TEST_F(ToggleTest, ADynamicCallOfAnotherKindIsSkippedWithOneLine) {
  Load(R"(, {"target": 5, "component": "Slider", "method": "SetValue", "dynamic": true})");
  ClickCentre();
  EXPECT_TRUE(ToggleOf("Mirror")->isOn());
  EXPECT_EQ(Find("Out")->GetComponent<Slider>()->value(), 0.0f);
  EXPECT_TRUE(log_.Contains("Event call skipped: SetValue takes the event's value"));
}

TEST_F(ToggleTest, ADynamicCallWithAFixedArgumentIsALoadError) {
  EXPECT_FALSE(LoadSceneText(SceneWith(R"(, {"target": 4, "component": "Toggle",
      "method": "SetIsOn", "dynamic": true, "arg": true})")));
  // Calls are numbered from 0: the built-in call to Mirror is 0 and the appended one is 1.
  EXPECT_TRUE(log_.Contains("call 1: a dynamic call takes the event's value, not \"arg\""));
}

}  // namespace
}  // namespace rb
