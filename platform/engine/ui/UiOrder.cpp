#include "engine/ui/UiOrder.h"

#include <algorithm>

#include "engine/core/World.h"

#include "engine/ui/Canvas.h"

namespace rb {
namespace {

void Collect(GameObject& go, std::vector<GameObject*>& out) {
  if (!go.activeInHierarchy()) return;
  out.push_back(&go);
  for (Transform* child : go.transform().children()) Collect(child->gameObject(), out);
}

bool UnderAnotherCanvas(const GameObject& go) {
  for (Transform* t = go.transform().parent(); t; t = t->parent()) {
    if (t->gameObject().GetComponent<Canvas>()) return true;
  }
  return false;
}

}  // namespace

std::vector<GameObject*> UiOrder::Elements(const World& world) {
  std::vector<Canvas*> roots;
  for (Canvas* canvas : world.FindObjectsOfType<Canvas>()) {
    if (!UnderAnotherCanvas(canvas->gameObject())) roots.push_back(canvas);
  }
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  std::vector<GameObject*> out;
  for (Canvas* canvas : roots) Collect(canvas->gameObject(), out);
  return out;
}

}  // namespace rb
