#pragma once
#include <vector>

#include "engine/ui/RectTransform.h"

namespace rb {

class GameObject;
class World;

/// One UI element in draw order, with its rectangle on the canvas (when it has a RectTransform).
struct UiElement {
  GameObject* object = nullptr;
  const RectTransform* layout = nullptr;  // null for an element without a RectTransform
  Rect rect;                              // canvas rectangle; empty without a layout
};

/// The order the UI draws in: root canvases by sortingOrder (ties in creation order; an object
/// with several canvases is one root, ordered by its first), and inside
/// each the active elements of its hierarchy depth first, parents before children. Hit tests walk
/// the same list from the end, so what is drawn on top is hit first. Each refresh walks the
/// canvases once, top down, working out every rectangle from its parent's, and reuses its
/// buffers, so a steady UI allocates nothing.
class UiOrder {
 public:
  /// Recomputes the elements of `world` as it is now and returns them.
  const std::vector<UiElement>& Refresh(const World& world);
  /// The elements of the last refresh. The objects may be gone after a hook ran since.
  const std::vector<UiElement>& elements() const { return elements_; }

 private:
  /// A root canvas's object, drawn in sortingOrder, then creation order.
  struct Root {
    int sortingOrder;
    size_t creation;
    GameObject* object;
  };
  /// An object still to be collected, with the rectangle it is placed in.
  struct Pending {
    GameObject* object;
    Rect parentRect;
  };
  /// Appends the active elements of the hierarchy under `top`, placed in `topParentRect`.
  void Collect(GameObject& top, const Rect& topParentRect);

  std::vector<Root> roots_;
  std::vector<Pending> pending_;
  std::vector<UiElement> elements_;
};

}  // namespace rb
