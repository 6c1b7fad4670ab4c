/*
 * Turns one frame's pointer, key and typed input into hover, press, selection and text-focus
 * changes on buttons and input fields. OnAnimate refreshes the shared element order, hit-tests the
 * pointer against it, settles press and release, and then lets the keys either edit the focused
 * field or move and submit the selection. The private hit tests read what the last refresh left,
 * so a refresh has to come first; ButtonAt and FieldAt do that for their callers. Reachable
 * decides which buttons can be hovered, navigated to and submitted.
 */
#include "engine/ui/UiEventSystem.h"

#include <cmath>
#include <limits>

#include "engine/core/World.h"

#include "engine/input/InputState.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace rb {
namespace {

bool Usable(const Button* b) { return b && b->interactable && b->isActiveAndEnabled(); }

Vector2 Centre(const Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

UiEventSystem* current = nullptr;

}  // namespace

UiEventSystem::UiEventSystem(World& world, const InputState& input) : world_(world), input_(input) {
  current = this;
}

UiEventSystem::~UiEventSystem() {
  // An older system destroyed after a newer one was made must not clear the newer one's
  // registration.
  if (current == this) current = nullptr;
}

UiEventSystem* UiEventSystem::Current() { return current; }

bool UiEventSystem::Reachable(const Button* button) const {
  if (!Usable(button)) return false;
  const GameObject* modal = modal_.get();
  if (!modal) return true;
  // Starts at the button's own object, so a button sitting on the modal root itself counts as
  // inside it.
  for (const Transform* t = &button->transform(); t; t = t->parent()) {
    if (&t->gameObject() == modal) return true;
  }
  return false;
}

const UiElement* UiEventSystem::HitAt(Vector2 point) const {
  const std::vector<UiElement>& elements = order_.elements();
  // Walks backwards because later elements lie on top. Edges count as inside, so where two
  // elements share an edge the later one gets the point.
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    const Rect& r = it->rect;
    if (!it->layout || point.x < r.x || point.x > r.x + r.width || point.y < r.y ||
        point.y > r.y + r.height) {
      continue;
    }
    // Only images, buttons and input fields take hits.
    if (it->image || it->button || it->field) {
      return &*it;
    }
  }
  return nullptr;
}

Button* UiEventSystem::ButtonHit(Vector2 point) const {
  const UiElement* hit = HitAt(point);
  // The first button found going up decides: when it is unreachable the hit is lost, and a usable
  // button higher up does not get it.
  for (Transform* t = hit ? &hit->object->transform() : nullptr; t; t = t->parent()) {
    if (auto* button = t->gameObject().GetComponent<Button>()) {
      return Reachable(button) ? button : nullptr;
    }
  }
  return nullptr;
}

InputField* UiEventSystem::FieldHit(Vector2 point) const {
  const UiElement* hit = HitAt(point);
  auto* field = hit ? hit->object->GetComponent<InputField>() : nullptr;
  return field && field->interactable && field->isActiveAndEnabled() ? field : nullptr;
}

Button* UiEventSystem::ButtonAt(Vector2 point) const {
  order_.Refresh(world_);
  return ButtonHit(point);
}

InputField* UiEventSystem::FieldAt(Vector2 point) const {
  order_.Refresh(world_);
  return FieldHit(point);
}

void UiEventSystem::TypeText(const std::string& text) {
  if (blocked_ || suspended_) return;
  if (InputField* field = focused_.get()) field->Append(text);
}

void UiEventSystem::Focus(InputField* field) {
  if (!field || !field->interactable || !field->isActiveAndEnabled() || field == focused_.get()) {
    return;
  }
  EndEdit();
  focused_ = field;
}

void UiEventSystem::EndEdit() {
  InputField* field = focused_.get();
  // Cleared before the callback, so that an onEndEdit listener calling Focus finds no edit in
  // progress and does not end this one twice.
  focused_ = nullptr;
  if (field) field->EndEdit();
}

void UiEventSystem::SetBlocked(bool blocked) {
  if (blocked == blocked_) return;
  blocked_ = blocked;
  if (blocked) DropPointer();
}

void UiEventSystem::SetSuspended(bool suspended) {
  if (suspended == suspended_) return;
  suspended_ = suspended;
  if (suspended) DropPointer();
}

void UiEventSystem::DropPointer() {
  // Nothing stays hovered or half-pressed under the thing that took the input.
  hovered_ = nullptr;
  held_ = nullptr;
}

void UiEventSystem::OnAnimate(float) {
  if (blocked_ || suspended_) return;
  if (!Reachable(selected_.get())) selected_ = nullptr;
  // A field that went inactive loses the focus without its EndEdit being called.
  if (InputField* field = focused_.get(); field && !field->isActiveAndEnabled()) focused_ = nullptr;
  order_.Refresh(world_);
  hovered_ = ButtonHit(input_.pointer());
  if (input_.GetMouseButtonDown(0)) {
    // Down is handled before up, so a click that starts and ends within one frame still presses.
    held_ = hovered_;
    InputField* field = FieldHit(input_.pointer());
    if (field != focused_.get()) {
      EndEdit();
      focused_ = field;
    }
  }
  if (input_.GetMouseButtonUp(0)) {
    Button* held = held_.get();
    held_ = nullptr;
    if (held && held == hovered_.get()) {
      // Selected before the press, so a click listener that calls Select has the last word.
      selected_ = held;
      held->Press();
    }
  }
  if (InputField* field = focused_.get()) {
    // While typing, the keys edit the text instead of driving the selection.
    if (input_.GetKeyDown("backspace")) field->Backspace();
    if (input_.GetButtonDown("Submit") || input_.GetButtonDown("Cancel")) EndEdit();
    // Returns even when the edit has just ended, so the same Submit does not also press the
    // selected button.
    return;
  }
  if (!navigation_) return;
  if (input_.GetButtonDown("Up")) Navigate({0, 1});
  if (input_.GetButtonDown("Down")) Navigate({0, -1});
  // Read after up and down have moved the selection, so left and right are judged by the newly
  // selected button.
  const Button* selected = selected_.get();
  const bool adjusts =
      selected && (selected->leftRightAdjusts || selected->GetComponent<Slider>() != nullptr);
  if (!adjusts && input_.GetButtonDown("Left")) Navigate({-1, 0});
  if (!adjusts && input_.GetButtonDown("Right")) Navigate({1, 0});
  if (input_.GetButtonDown("Submit") && Reachable(selected_.get())) selected_->Press();
  if (input_.GetButtonDown("Cancel")) selected_ = nullptr;
}

void UiEventSystem::Navigate(Vector2 direction) {
  struct Candidate {
    Button* button;
    Vector2 centre;  // {0, 0} without a RectTransform
  };
  std::vector<Candidate> candidates;
  for (const UiElement& e : order_.Refresh(world_)) {
    if (Reachable(e.button)) {
      candidates.push_back({e.button, e.layout ? Centre(e.rect) : Vector2{0, 0}});
    }
  }
  if (candidates.empty()) return;
  Button* current = selected_.get();
  if (!current) {
    selected_ = candidates.front().button;
    return;
  }
  Vector2 from{0, 0};
  if (auto* rt = current->GetComponent<RectTransform>()) from = Centre(rt->CanvasRect());
  Button* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (const auto& [b, centre] : candidates) {
    if (b == current) continue;
    const Vector2 delta = centre - from;
    const float along = glm::dot(delta, direction);
    if (along <= 0.5f) continue;
    // Straight ahead beats off to the side: sideways distance counts double.
    const float across = std::abs(delta.x * direction.y - delta.y * direction.x);
    // The lowest score wins. Going up, a button offset by (30, 100) scores 100 + 2 * 30 = 160 and
    // loses to one at (0, 150), which scores 150. On a tie the earlier candidate stays.
    const float score = along + 2.0f * across;
    if (score < bestScore) {
      bestScore = score;
      best = b;
    }
  }
  if (best) selected_ = best;
}

ButtonVisual UiEventSystem::VisualOf(const Button& button) const {
  if (!button.interactable) return ButtonVisual::Disabled;
  // Dragging off a held button ends the pressed look and dragging back restores it, matching the
  // release rule in OnAnimate.
  if (held_.get() == &button && hovered_.get() == &button && input_.GetMouseButton(0)) {
    return ButtonVisual::Pressed;
  }
  if (hovered_.get() == &button || selected_.get() == &button) return ButtonVisual::Highlighted;
  return ButtonVisual::Normal;
}

}  // namespace rb
