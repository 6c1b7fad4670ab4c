#include "engine/ui/UiOrder.h"

#include <algorithm>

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
  world.ForEachOfType<Canvas>([&](const Canvas& canvas) {
    if (UnderAnotherCanvas(canvas.gameObject())) return;
    // Inserting after every equal sortingOrder keeps ties in creation order.
    auto at = std::upper_bound(roots_.begin(), roots_.end(), canvas.sortingOrder,
                               [](int order, const Canvas* c) { return order < c->sortingOrder; });
    roots_.insert(at, &canvas);
  });
  elements_.clear();
  for (const Canvas* canvas : roots_) {
    GameObject& go = canvas->gameObject();
    const Transform* parent = go.transform().parent();
    const RectTransform* above =
        parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
    Collect(go, above ? above->CanvasRect() : RectTransform::kCanvas);
  }
  return elements_;
}

void UiOrder::Collect(GameObject& go, const Rect& parentRect) {
  if (!go.activeInHierarchy()) return;
  UiElement element;
  element.object = &go;
  element.layout = go.GetComponent<RectTransform>();
  if (element.layout) element.rect = element.layout->RectIn(parentRect);
  elements_.push_back(element);
  // A child of an element without a layout is placed in the whole canvas.
  const Rect& childParent = element.layout ? element.rect : RectTransform::kCanvas;
  for (Transform* child : go.transform().children()) Collect(child->gameObject(), childParent);
}

}  // namespace rb
