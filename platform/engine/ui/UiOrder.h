#pragma once
#include <cstdint>
#include <vector>

#include "engine/ui/RectTransform.h"

namespace rb {

class Button;
class Canvas;
class GameObject;
class Image;
class InputField;
class Outline;
class Slider;
class Text;
class World;

/// One UI element in draw order, with its rectangle on the canvas (when it has a RectTransform)
/// and the first UI component of each kind on its object (null where it has none; enabled or
/// not).
struct UiElement {
  GameObject* object = nullptr;
  const Transform* transform = nullptr;   // the object's
  const RectTransform* layout = nullptr;  // null for an element without a RectTransform
  Rect rect;                              // canvas rectangle; empty without a layout
  Image* image = nullptr;
  Text* text = nullptr;
  Button* button = nullptr;
  Outline* outline = nullptr;
  Slider* slider = nullptr;
  InputField* field = nullptr;
};

/// The order the UI draws in: root canvases by sortingOrder (ties in creation order; an object
/// with several canvases is one root, ordered by its first), and inside
/// each the active elements of its hierarchy depth first, parents before children. Hit tests walk
/// the same list from the end, so what is drawn on top is hit first. The list is collected again
/// only when the world's hierarchy version or a root canvas's sortingOrder changed since; every
/// refresh works out the rectangles again, top down, each from its parent's, as layouts and
/// transforms are plain fields that may change any frame. Its buffers are reused, so a steady UI
/// allocates nothing.
class UiOrder {
 public:
  /// Recomputes the elements of `world` as it is now and returns them.
  const std::vector<UiElement>& Refresh(const World& world) {
    return Refresh(world, [](const UiElement&) {});
  }
  /// The same, calling `visit(const UiElement&)` on each element in order as soon as its
  /// rectangle is worked out, so that one pass over the elements both places and draws them.
  template <class Visit>
  const std::vector<UiElement>& Refresh(const World& world, Visit&& visit) {
    if (!Current(world)) Collect(world);
    for (const Root& root : roots_) {
      const Rect rootParent = RootParentRect(root);
      for (size_t i = root.firstElement; i < root.endElement; ++i) {
        Prefetch(i + kPrefetchAhead);
        Place(i, rootParent);
        visit(elements_[i]);
      }
    }
    return elements_;
  }
  /// The elements of the last refresh. The objects may be gone after a hook ran since.
  const std::vector<UiElement>& elements() const { return elements_; }

 private:
  /// Where an element's rectangle is placed: in another element's (its index in elements_), in
  /// the whole canvas, or in the rectangle above its root canvas.
  static constexpr std::int32_t kInCanvas = -1;
  static constexpr std::int32_t kInRootParent = -2;
  /// A root canvas's object, drawn in sortingOrder, then creation order, and its elements.
  struct Root {
    int sortingOrder;
    size_t creation;
    GameObject* object;
    const Canvas* canvas;  // the object's first canvas, whose sortingOrder places it
    size_t firstElement = 0;
    size_t endElement = 0;
  };
  /// An object still to be collected, with where its rectangle is placed.
  struct Pending {
    GameObject* object;
    std::int32_t placedIn;
  };
  /// True when the list collected last is still the world's.
  bool Current(const World& world) const;
  /// Collects the roots and the elements of `world` again.
  void Collect(const World& world);
  /// Appends the active elements of the hierarchy under `top`.
  void CollectUnder(GameObject& top);
  /// The rectangle a root's top element is placed in.
  static Rect RootParentRect(const Root& root);
  /// Works out the rectangle of the `i`th element from the one it is placed in.
  void Place(size_t i, const Rect& rootParent);
  /// Starts fetching the layout and transform of the `i`th element (when there is one), which
  /// placing it reads, so that a refresh over many elements does not wait on memory for each.
  void Prefetch(size_t i) const;
  static constexpr size_t kPrefetchAhead = 8;

  const World* world_ = nullptr;
  std::uint64_t version_ = 0;  // the world's hierarchy version when last collected
  std::vector<Root> roots_;
  std::vector<Pending> pending_;
  std::vector<UiElement> elements_;
  std::vector<std::int32_t> placedIn_;  // by element: where its rectangle is placed
};

}  // namespace rb
