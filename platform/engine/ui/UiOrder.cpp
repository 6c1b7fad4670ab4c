#include "engine/ui/UiOrder.h"

#include <algorithm>
#include <span>

#include "engine/core/World.h"

#include "engine/ui/Canvas.h"

namespace rb {
namespace {

bool UnderAnotherCanvas(const GameObject& go) {
  for (Transform* t = go.transform().parent(); t; t = t->parent()) {
    if (t->gameObject().GetComponent<Canvas>()) return true;
  }
  return false;
}

}  // namespace

const std::vector<UiElement>& UiOrder::Refresh(const World& world) {
  roots_.clear();
  const GameObject* previous = nullptr;
  world.ForEachOfType<Canvas>([&](const Canvas& canvas) {
    // An object's canvases come one after another; the first one makes it a root.
    GameObject& go = canvas.gameObject();
    if (&go == previous) return;
    previous = &go;
    if (!UnderAnotherCanvas(go)) roots_.push_back({canvas.sortingOrder, roots_.size(), &go});
  });
  std::sort(roots_.begin(), roots_.end(), [](const Root& a, const Root& b) {
    return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder
                                            : a.creation < b.creation;
  });
  elements_.clear();
  for (const Root& root : roots_) {
    const Transform* parent = root.object->transform().parent();
    const RectTransform* above =
        parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
    Collect(*root.object, above ? above->CanvasRect() : RectTransform::kCanvas);
  }
  return elements_;
}

void UiOrder::Collect(GameObject& top, const Rect& topParentRect) {
  // Depth first, parents before children, with each object's parent rectangle beside it.
  pending_.clear();
  pending_.push_back({&top, topParentRect});
  while (!pending_.empty()) {
    const Pending next = pending_.back();
    pending_.pop_back();
    GameObject& go = *next.object;
    if (!go.activeInHierarchy()) continue;
    UiElement element;
    element.object = &go;
    element.layout = go.GetComponent<RectTransform>();
    if (element.layout) element.rect = element.layout->RectIn(next.parentRect);
    elements_.push_back(element);
    // A child of an element without a layout is placed in the whole canvas.
    const Rect& childParent = element.layout ? element.rect : RectTransform::kCanvas;
    const std::span<Transform* const> children = go.transform().children();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
      pending_.push_back({&(*child)->gameObject(), childParent});
  }
}

}  // namespace rb
