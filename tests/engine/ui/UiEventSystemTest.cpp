/*
 * Drives the UI event system frame by frame with queued pointer, key and navigation input, and
 * checks which button or field reacts. The fixture loads one scene and registers the system with
 * the engine, so input queued by a helper is handled when a frame runs. The scene's handlers write
 * their number into a single slider, which the tests read back to learn which handler ran last.
 * That value and the pointer position outlast a click, so a later check needs a reset slider or a
 * different expected number.
 */
#include <gtest/gtest.h>

#include "engine/backends/null/NullFrameSink.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiEventSystem.h"

#include "tests/support/EngineFixture.h"
#include "tests/support/TestRenderer.h"

namespace rb {
namespace {

// Three buttons in a row at canvas centres x = 340, 640, 940 (y = 360), each 200×100; the
// right one is not interactable; a panel with an image covers the left button's top half.
// Each working button sets the slider "Out" to its number.
constexpr const char* kMenu = R"({"objects": [
  {"id": 1, "name": "Canvas", "components": [{"type": "Canvas"},
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]},
  {"id": 2, "name": "Out", "components": [{"type": "Slider", "maxValue": 10}]},
  {"id": 3, "name": "Left", "parent": 1, "components": [
    {"type": "RectTransform", "anchoredPosition": [-300, 0], "sizeDelta": [200, 100]},
    {"type": "Image"},
    {"type": "Button", "normalColor": [1, 1, 1], "highlightedColor": [0, 1, 0],
     "pressedColor": [0, 0, 1], "onClick": [
      {"target": 2, "component": "Slider", "method": "SetValue", "arg": 1}]}]},
  {"id": 4, "name": "Icon", "parent": 3, "components": [
    {"type": "RectTransform", "sizeDelta": [-150, -50]}, {"type": "Image"}]},
  {"id": 5, "name": "Middle", "parent": 1, "components": [
    {"type": "RectTransform", "sizeDelta": [200, 100]},
    {"type": "Button", "onClick": [
      {"target": 2, "component": "Slider", "method": "SetValue", "arg": 2}]}]},
  {"id": 6, "name": "Right", "parent": 1, "components": [
    {"type": "RectTransform", "anchoredPosition": [300, 0], "sizeDelta": [200, 100]},
    {"type": "Image"},
    {"type": "Button", "interactable": false, "disabledColor": [0.5, 0.5, 0.5, 0.5],
     "onClick": [{"target": 2, "component": "Slider", "method": "SetValue", "arg": 3}]}]},
  {"id": 7, "name": "Panel", "parent": 1, "components": [
    {"type": "RectTransform", "anchoredPosition": [-300, 40], "sizeDelta": [220, 30]},
    {"type": "Image", "color": [0, 0, 0, 0.5]}]},
  {"id": 8, "name": "Name", "parent": 1, "components": [
    {"type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [300, 40]},
    {"type": "InputField", "characterLimit": 5, "onEndEdit": [
      {"target": 2, "component": "Slider", "method": "SetValue", "arg": 9}]}]}
]})";

class UiEventSystemTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    ASSERT_TRUE(LoadSceneText(kMenu));
    events_ = std::make_unique<UiEventSystem>(engine_->world(), engine_->input());
    // The engine gets a reference while the fixture keeps ownership, so events_ has to stay alive
    // until TearDown has unregistered it.
    engine_->AddSystem(*events_);
  }
  void TearDown() override {
    // Goes before the base teardown, because engine_ belongs to the base fixture and is still
    // needed for the call.
    engine_->RemoveSystem(*events_);
    EngineFixture::TearDown();
  }
  // Tells which handler ran last: 1, 2 or 3 for the buttons from left to right, 9 for the end of
  // an edit in the text field, 0 for none since the start or the last reset.
  float Out() { return Find("Out")->GetComponent<Slider>()->value(); }
  Button* ButtonOf(const char* path) { return Find(path)->GetComponent<Button>(); }
  // Press and release go into separate frames, so the system sees the button held for one frame
  // before it comes up. The pointer stays at the given place afterwards.
  void Click(Vector2 at) {
    engine_->input().SetPointer(at);
    engine_->input().QueuePointerButton(0, true);
    Frames(1);
    engine_->input().QueuePointerButton(0, false);
    Frames(1);
  }
  void Key(const char* key) {
    engine_->input().QueueKey(key, true);
    Frames(1);
    // No frame runs after the release is queued, so it is left to the next frame the test runs.
    // The same goes for Tap.
    engine_->input().QueueKey(key, false);
  }
  // The navigation buttons ("Up", "Right" ...), which the game's action map holds from keys.
  void Tap(const char* button) {
    engine_->input().QueueButton(button, true);
    Frames(1);
    engine_->input().QueueButton(button, false);
  }
  std::unique_ptr<UiEventSystem> events_;
};

TEST_F(UiEventSystemTest, ClickPressesTheTopmostButtonUnderThePointer) {
  struct Case {
    const char* name;
    Vector2 at;
    float expected;
  };
  // The points follow from the layout: Middle spans x 540 to 740 and y 310 to 410. The point (340,
  // 400) lies within Left, whose top is at 410, but also within Panel, which spans y 385 to 415
  // and is drawn later. Right would write 3 if its disabled button reacted.
  const Case cases[] = {
      {"middle", {640, 360}, 2},
      {"child image belongs to its button", {340, 360}, 1},
      {"panel on top blocks", {340, 400}, 0},
      {"not interactable", {940, 360}, 0},
      {"empty space", {640, 600}, 0},
  };
  for (const Case& c : cases) {
    // Without the reset, a case that expects 0 would still read the number left by an earlier
    // case, such as the 1 written by the second one.
    Find("Out")->GetComponent<Slider>()->SetValue(0);
    Click(c.at);
    EXPECT_EQ(Out(), c.expected) << c.name;
  }
}

TEST_F(UiEventSystemTest, ReleasingAwayFromTheButtonDoesNotPress) {
  engine_->input().SetPointer({640, 360});
  engine_->input().QueuePointerButton(0, true);
  Frames(1);
  EXPECT_EQ(events_->VisualOf(*ButtonOf("Canvas/Middle")), ButtonVisual::Pressed);
  // The pointer moves 190 units above the button's top edge at y = 410 while the button is held,
  // so press and release fall on different places.
  engine_->input().SetPointer({640, 600});
  engine_->input().QueuePointerButton(0, false);
  Frames(1);
  EXPECT_EQ(Out(), 0);
}

TEST_F(UiEventSystemTest, BlockedUiIgnoresClicksAndNavigationUntilUnblocked) {
  engine_->input().SetPointer({640, 360});
  engine_->input().QueuePointerButton(0, true);
  Frames(1);
  events_->SetBlocked(true);  // e.g. an ad opened while the button was held
  // Checked with no frame in between: blocking clears the hover at once, not at the next update.
  EXPECT_EQ(events_->hovered(), nullptr);
  // This release belongs to a press made before the block. It must not complete a click, although
  // the pointer is still over Middle.
  engine_->input().QueuePointerButton(0, false);
  Frames(1);
  Tap("Right");
  engine_->input().QueueButton("Submit", true);
  Frames(1);
  engine_->input().QueueButton("Submit", false);
  EXPECT_EQ(Out(), 0);
  EXPECT_EQ(events_->selected(), nullptr);

  // A complete new click works after unblocking, so the interrupted press leaves nothing behind
  // that would stop it.
  events_->SetBlocked(false);
  Click({640, 360});
  EXPECT_EQ(Out(), 2);
}

// Suspension (screens changing) and blocking (an overlay's) are separate: lifting the block,
// as the ads overlay does every frame, leaves a suspension in force.
TEST_F(UiEventSystemTest, SuspendedUiIgnoresInputWhateverTheBlockSays) {
  events_->SetSuspended(true);
  // Lifts a block that was never set, while the suspension is in force. If both calls shared one
  // flag, the click below would reach Middle and write 2.
  events_->SetBlocked(false);
  Click({640, 360});
  Tap("Right");
  EXPECT_EQ(Out(), 0);
  EXPECT_EQ(events_->selected(), nullptr);
  events_->SetSuspended(false);
  Click({640, 360});
  EXPECT_EQ(Out(), 2);
}

TEST_F(UiEventSystemTest, ArrowsMoveTheSelectionAndSubmitPressesIt) {
  Tap("Right");  // nothing selected yet: the first button
  EXPECT_EQ(events_->selected(), ButtonOf("Canvas/Left"));
  Tap("Right");
  EXPECT_EQ(events_->selected(), ButtonOf("Canvas/Middle"));
  Tap("Right");  // the right one is not interactable
  EXPECT_EQ(events_->selected(), ButtonOf("Canvas/Middle"));
  Tap("Up");  // nothing above
  EXPECT_EQ(events_->selected(), ButtonOf("Canvas/Middle"));
  // Submit stays down until after the next Tap. The slider already reads 2 while it is held, so
  // the handler runs on the press and does not wait for the release.
  engine_->input().QueueButton("Submit", true);
  Frames(1);
  EXPECT_EQ(Out(), 2);
  Tap("Left");
  EXPECT_EQ(events_->selected(), ButtonOf("Canvas/Left"));
  engine_->input().QueueButton("Submit", false);
  engine_->input().QueueButton("Cancel", true);  // backs out of the selection
  Frames(1);
  engine_->input().QueueButton("Cancel", false);
  EXPECT_EQ(events_->selected(), nullptr);
  // With the selection cleared, a direction picks the first button again instead of moving from
  // Middle, where the selection was before.
  Tap("Left");
  EXPECT_EQ(events_->selected(), ButtonOf("Canvas/Left"));
  // Hiding the selected object drops the selection in the next frame, so Submit cannot press a
  // button that is no longer shown.
  Find("Canvas/Left")->SetActive(false);
  Frames(1);
  EXPECT_EQ(events_->selected(), nullptr);
}

TEST_F(UiEventSystemTest, WithNavigationOffOnlyThePointerDrivesTheUi) {
  Tap("Right");
  ASSERT_EQ(events_->selected(), ButtonOf("Canvas/Left"));
  events_->SetNavigation(false);
  // Left stays selected while navigation is off, but it neither moves nor can be submitted. Out
  // would read 1 if Submit still pressed Left, and 2 if the arrow had moved to Middle first.
  Tap("Right");
  engine_->input().QueueButton("Submit", true);
  Frames(1);
  engine_->input().QueueButton("Submit", false);
  EXPECT_EQ(events_->selected(), ButtonOf("Canvas/Left"));
  EXPECT_EQ(Out(), 0);
  Click({640, 360});
  EXPECT_EQ(Out(), 2);
  events_->SetNavigation(true);
  // Left is the expected result whether the click on Middle kept the selection, moved it or
  // cleared it: there is no button further left, and Left is also the first one picked from
  // nothing.
  Tap("Left");
  EXPECT_EQ(events_->selected(), ButtonOf("Canvas/Left"));
}

// A dialog over a screen: only the buttons under its root take the pointer and the navigation.
TEST_F(UiEventSystemTest, AModalRootKeepsThePointerAndTheNavigationInsideIt) {
  Tap("Right");
  ASSERT_EQ(events_->selected(), ButtonOf("Canvas/Left"));
  // The modal root is itself a button, so this also shows that the root object counts as inside.
  // Left is its sibling and falls outside.
  events_->SetModal(Find("Canvas/Middle"));
  Frames(1);
  EXPECT_EQ(events_->selected(), nullptr) << "the selection left behind the dialog";
  Click({340, 360});
  EXPECT_EQ(Out(), 0) << "a click behind the dialog";
  // The selection was dropped, so this picks the first button allowed, which is now Middle. The
  // second Tap finds Left in that direction but may not leave the root.
  Tap("Left");
  EXPECT_EQ(events_->selected(), ButtonOf("Canvas/Middle"));
  Tap("Left");
  EXPECT_EQ(events_->selected(), ButtonOf("Canvas/Middle"));
  engine_->input().QueueButton("Submit", true);
  Frames(1);
  engine_->input().QueueButton("Submit", false);
  EXPECT_EQ(Out(), 2);
  events_->SetModal(nullptr);
  // Out still holds 2 from the Submit, so reading 1 proves that Left takes clicks again once the
  // modal root is lifted.
  Click({340, 360});
  EXPECT_EQ(Out(), 1);
}

TEST_F(UiEventSystemTest, ClickingAnInputFieldFocusesItForTyping) {
  InputField* field = Find("Canvas/Name")->GetComponent<InputField>();
  events_->TypeText("ignored");  // nothing focused yet
  Click({640, 160});
  ASSERT_EQ(events_->focusedField(), field);
  // The two pieces join to "Anabella", eight characters. The limit of 5 keeps the "be" that still
  // fits and does not refuse the second piece as a whole.
  events_->TypeText("Ana");
  events_->TypeText("bella");
  EXPECT_EQ(field->text(), "Anabe");  // cut at the character limit
  Key("backspace");
  Tap("Right");  // arrows do not move the selection while typing
  EXPECT_EQ(field->text(), "Anab");
  EXPECT_EQ(events_->selected(), nullptr);
  engine_->input().QueueButton("Submit", true);
  Frames(1);
  EXPECT_EQ(events_->focusedField(), nullptr);
  EXPECT_EQ(Out(), 9);  // onEndEdit ran

  Click({640, 160});
  // Reset after the click that takes the focus, so the 9 expected below can come from nothing but
  // the end of this second edit.
  Find("Out")->GetComponent<Slider>()->SetValue(0);
  Click({640, 600});  // a click elsewhere ends the edit too
  EXPECT_EQ(events_->focusedField(), nullptr);
  EXPECT_EQ(Out(), 9);
}

TEST_F(UiEventSystemTest, AFocusedFieldShowsACaretInsteadOfItsPlaceholder) {
  InputField* field = Find("Canvas/Name")->GetComponent<InputField>();
  field->placeholder = "Name";
  NullFrameSink sink;
  test::TestRenderer rig(*engine_, sink, events_.get());
  SceneRenderer& renderer = rig.renderer;
  // Builds a new frame on each call and returns the last text drawn. The scene has no Text
  // component, so the input field is the source of that text.
  auto shown = [&] {
    RenderFrame f;
    renderer.Build(f);
    std::string last;
    f.ui.ForEach([](const UiQuad&) {}, [&](const UiText& t) { last = t.text; });
    return last;
  };
  EXPECT_EQ(shown(), "Name");
  Click({640, 160});
  // The field is still empty here, so focus alone replaces the placeholder with the caret.
  EXPECT_EQ(shown(), "|");
  events_->TypeText("Jo");
  EXPECT_EQ(shown(), "Jo|");
}

TEST_F(UiEventSystemTest, ButtonTintFollowsItsState) {
  NullFrameSink sink;
  test::TestRenderer rig(*engine_, sink, events_.get());
  SceneRenderer& renderer = rig.renderer;
  // Returns the colour of the first quad drawn, which is Left's own image: Left is the canvas's
  // first child and is drawn before its Icon. The start value of -1 matches no tint, so a frame
  // without quads fails the comparison.
  auto leftColor = [&] {
    RenderFrame f;
    renderer.Build(f);
    glm::vec4 color{-1};
    int index = 0;
    f.ui.ForEach(
        [&](const UiQuad& q) {
          if (index++ == 0) color = q.color;
        },
        [](const UiText&) {});
    return color;
  };
  EXPECT_EQ(leftColor(), glm::vec4(1, 1, 1, 1));
  engine_->input().SetPointer({340, 360});
  Frames(1);
  // The scene gives colours with three components; the alpha of 1 is filled in.
  EXPECT_EQ(leftColor(), glm::vec4(0, 1, 0, 1));
  engine_->input().QueuePointerButton(0, true);
  Frames(1);
  EXPECT_EQ(leftColor(), glm::vec4(0, 0, 1, 1));
  // Right reports Disabled although the pointer has never been over it, since that state comes
  // from the button and not from the input.
  EXPECT_EQ(events_->VisualOf(*ButtonOf("Canvas/Right")), ButtonVisual::Disabled);
}

}  // namespace
}  // namespace rb
