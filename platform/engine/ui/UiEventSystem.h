#pragma once
#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiOrder.h"

namespace rb {

class GameObject;
class InputState;
class World;

/// How a button looks this frame.
enum class ButtonVisual { Normal, Highlighted, Pressed, Disabled };

/// Pointer and keyboard/gamepad interaction with UI buttons, once a frame after every Update.
/// Pointer: the topmost element under the pointer that has an Image or a Button takes the hit
/// (an image on top blocks what is below); a button on it or on one of its ancestors is hovered,
/// held while the primary button is down on it, and pressed when released over it.
/// Navigation: the "Up"/"Down"/"Left"/"Right" buttons move the selection to the nearest active,
/// interactable button in that direction (the first one when nothing is selected yet; left and
/// right stay on a slider or a button that leftRightAdjusts, whose screen uses them); the
/// "Submit" button presses the selected one; the "Cancel" button backs out of the selection.
/// Text: clicking an interactable InputField focuses it; typed text (TypeText) and the
/// "backspace" key edit it; "Submit", "Cancel" or a click elsewhere ends the edit (onEndEdit
/// runs).
class UiEventSystem : public EngineSystem {
 public:
  /// Reads `input` and walks `world`'s UI; neither is owned. The one made last is Current()
  /// while it lives.
  UiEventSystem(World& world, const InputState& input);
  ~UiEventSystem() override;
  UiEventSystem(const UiEventSystem&) = delete;
  UiEventSystem& operator=(const UiEventSystem&) = delete;
  /// The UI event system the app runs, for behaviours that steer the selection (menus); nullptr
  /// when none runs (headless tests without UI input).
  static UiEventSystem* Current();

  /// While blocked (something above the UI, such as a full-screen ad, has the input), the UI
  /// ignores pointer, navigation and text input.
  void SetBlocked(bool blocked);
  bool blocked() const { return blocked_; }
  /// While set, only the buttons under `root` (itself included) take the pointer and the
  /// navigation: a dialog over a screen, whose other buttons it covers. A selection outside it is
  /// dropped. Null, the default, lifts it.
  void SetModal(GameObject* root) { modal_ = root; }
  GameObject* modal() const { return modal_.get(); }
  /// `button` may act now: interactable and active, and under the modal root when one is set.
  bool Reachable(const Button* button) const;
  /// While suspended (the screens are changing, e.g. fading from one to the next), the UI
  /// ignores input as while blocked. Kept apart from SetBlocked, whose owner (the ads overlay)
  /// sets it every frame.
  void SetSuspended(bool suspended);
  bool suspended() const { return suspended_; }
  /// While off, the navigation buttons (Up, Down, Left, Right, Submit, Cancel) leave the UI
  /// alone and only the pointer drives it: for a screen that reads the keys and gamepad itself,
  /// such as two players choosing fighters side by side. On by default.
  void SetNavigation(bool on) { navigation_ = on; }
  bool navigation() const { return navigation_; }

  /// Handles this frame's pointer and navigation input.
  void OnAnimate(float deltaTime) override;

  /// The button under the pointer, or null.
  Button* hovered() const { return hovered_.get(); }
  /// The button selected by navigation, or null.
  Button* selected() const { return selected_.get(); }
  /// Selects `button` (null clears the selection).
  void Select(Button* button) { selected_ = button; }
  /// The input field being typed into, or null.
  InputField* focusedField() const { return focused_.get(); }
  /// Puts the typing focus on `field` (ending any other edit), as a click on it does, so the keys
  /// reach it without a pointer; a field that is not interactable and active is left alone.
  void Focus(InputField* field);
  /// Adds typed text (UTF-8) to the focused input field, if any.
  void TypeText(const std::string& text);
  /// How `button` should be tinted now.
  ButtonVisual VisualOf(const Button& button) const;

  /// The button the pointer at `point` (reference pixels, origin bottom-left) would hit, or null.
  Button* ButtonAt(Vector2 point) const;
  /// The interactable input field the pointer at `point` would hit, or null.
  InputField* FieldAt(Vector2 point) const;

 private:
  // Hit tests against the elements of the last refresh of order_.
  const UiElement* HitAt(Vector2 point) const;
  Button* ButtonHit(Vector2 point) const;
  InputField* FieldHit(Vector2 point) const;
  void Navigate(Vector2 direction);
  void DropPointer();
  void EndEdit();

  World& world_;
  const InputState& input_;
  // Refreshed once a frame before the pointer is tested (and again when navigation runs, after a
  // press may have changed the UI); the public hit tests refresh it too.
  mutable UiOrder order_;
  Ref<Button> hovered_;
  Ref<Button> held_;  // where the primary pointer button went down
  Ref<Button> selected_;
  Ref<InputField> focused_;
  Ref<GameObject> modal_;
  bool blocked_ = false;
  bool suspended_ = false;
  bool navigation_ = true;
};

}  // namespace rb
