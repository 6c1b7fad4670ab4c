/*
 * Keeps a flat list of the active UI elements in draw order and gives each one that has a layout
 * its canvas rectangle. Collecting walks the root canvases and their hierarchies and notes, beside
 * each element, where its rectangle is placed; the result is kept until the hierarchy version or a
 * root's sortingOrder changes. Placing runs over the list from the front on every refresh and
 * relies on parents being listed before children, since a child reads its parent's rectangle from
 * the same list.
 */
#include "engine/ui/UiOrder.h"

#include <algorithm>
#include <span>

#include "engine/core/World.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace rb {
namespace {

// The walk starts at the parent, so an object's own canvas does not count. A nested canvas is
// collected with its ancestor's hierarchy; as a root of its own it would be listed twice.
bool UnderAnotherCanvas(const GameObject& go) {
  for (Transform* t = go.transform().parent(); t; t = t->parent()) {
    if (t->gameObject().GetComponent<Canvas>()) return true;
  }
  return false;
}

}  // namespace

bool UiOrder::Current(const World& world) const {
  // Tested first, so the stored canvas pointers below are read only for the same world at the same
  // hierarchy version.
  if (world_ != &world || version_ != world.hierarchyVersion()) return false;
  for (const Root& root : roots_) {
    if (root.canvas->sortingOrder != root.sortingOrder) return false;
  }
  return true;
}

void UiOrder::Collect(const World& world) {
  world_ = &world;
  version_ = world.hierarchyVersion();
  roots_.clear();
  const GameObject* previous = nullptr;
  world.ForEachOfType<Canvas>([&](const Canvas& canvas) {
    // An object's canvases come one after another; the first one makes it a root.
    GameObject& go = canvas.gameObject();
    if (&go == previous) return;
    previous = &go;
    if (!UnderAnotherCanvas(go))
      roots_.push_back({canvas.sortingOrder, roots_.size(), &go, &canvas});
  });
  // std::sort does not keep equal items in order, so creation breaks ties: two roots with
  // sortingOrder 0 stay in the order they were found.
  std::sort(roots_.begin(), roots_.end(), [](const Root& a, const Root& b) {
    return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder
                                            : a.creation < b.creation;
  });
  elements_.clear();
  placedIn_.clear();
  for (Root& root : roots_) {
    root.firstElement = elements_.size();
    CollectUnder(*root.object);
    root.endElement = elements_.size();
  }
}

void UiOrder::CollectUnder(GameObject& top) {
  // Depth first, parents before children, with where each object's rectangle is placed.
  pending_.clear();
  pending_.push_back({&top, kInRootParent});
  while (!pending_.empty()) {
    const Pending next = pending_.back();
    pending_.pop_back();
    GameObject& go = *next.object;
    // Skipping an inactive object also skips everything under it, as its children are never
    // pushed.
    if (!go.activeInHierarchy()) continue;
    UiElement element;
    element.object = &go;
    element.transform = &go.transform();
    element.layout = go.GetComponent<RectTransform>();
    element.image = go.GetComponent<Image>();
    element.text = go.GetComponent<Text>();
    element.button = go.GetComponent<Button>();
    element.outline = go.GetComponent<Outline>();
    element.slider = go.GetComponent<Slider>();
    element.field = go.GetComponent<InputField>();
    // A child of an element without a layout is placed in the whole canvas.
    const std::int32_t childPlacedIn =
        element.layout ? static_cast<std::int32_t>(elements_.size()) : kInCanvas;
    // childPlacedIn above took the list's size as this element's index, so it must be worked out
    // before this push. placedIn_ grows in step, so one index serves both.
    elements_.push_back(element);
    placedIn_.push_back(next.placedIn);
    const std::span<Transform* const> children = go.transform().children();
    // Pushed last to first because the stack pops from the back: for children A and B, A and its
    // whole subtree come out before B.
    for (auto child = children.rbegin(); child != children.rend(); ++child)
      pending_.push_back({&(*child)->gameObject(), childPlacedIn});
  }
}

Rect UiOrder::RootParentRect(const Root& root) {
  const Transform* parent = root.object->transform().parent();
  const RectTransform* above =
      parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
  return above ? above->CanvasRect() : RectTransform::kCanvas;
}

void UiOrder::Place(size_t i, const Rect& rootParent) {
  UiElement& element = elements_[i];
  // The rectangle stays empty here, and no child reads it: children of such an element are marked
  // kInCanvas.
  if (!element.layout) return;
  const std::int32_t in = placedIn_[i];
  const Rect& parentRect = in >= 0            ? elements_[static_cast<size_t>(in)].rect
                           : in == kInCanvas ? RectTransform::kCanvas
                                             : rootParent;
  element.rect = element.layout->RectIn(parentRect, *element.transform);
}

void UiOrder::Prefetch(size_t i) const {
  // Refresh asks for elements ahead of the one it places, so near the end of the list the index
  // runs past it.
  if (i >= elements_.size()) return;
  const UiElement& element = elements_[i];
  __builtin_prefetch(element.transform);
  __builtin_prefetch(element.layout);
}

}  // namespace rb
