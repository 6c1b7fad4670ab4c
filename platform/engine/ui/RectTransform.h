#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace rb {

class TypeRegistry;

/// A rectangle in the canvas, anchored to its parent's rectangle (reference pixels, 1280×720,
/// origin bottom left).
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
};

/// Layout of a UI element: anchors in the parent rectangle, pivot, offset and size. The object's
/// transform moves the element by its local x and y, in reference pixels, on top of the layout,
/// and its local x and y scale grow or shrink the rectangle about the pivot (children placed in
/// it follow; font sizes stay).
class RectTransform : public Component {
 public:
  static void Register(TypeRegistry& registry);

  /// The whole canvas: what an element without a RectTransform above it is placed in.
  static constexpr Rect kCanvas{0, 0, 1280, 720};

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};

  /// This element's rectangle inside `parent`, moved and scaled by `moved`, the object's own
  /// transform (handed in, so that a walk over many elements reads it from where it has it).
  Rect RectIn(const Rect& parent, const Transform& moved) const;
  /// This element's rectangle on the canvas, walking up the RectTransforms above it (UiOrder
  /// works out every element's rectangle in one pass instead).
  Rect CanvasRect() const;
};

}  // namespace rb
