#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

namespace rb {

void RectTransform::Register(TypeRegistry& r) {
  r.Register<RectTransform>("RectTransform")
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}

Rect RectTransform::RectIn(const Rect& parent, const Transform& moved) const {
  float x0 = parent.x + parent.width * anchorMin.x;
  float y0 = parent.y + parent.height * anchorMin.y;
  float x1 = parent.x + parent.width * anchorMax.x;
  float y1 = parent.y + parent.height * anchorMax.y;
  // The transform's scale sizes the rectangle about its pivot (so clips that pulse the scale
  // pulse the element).
  const Vector3& scale = moved.localScale();
  float width = ((x1 - x0) + sizeDelta.x) * scale.x;
  float height = ((y1 - y0) + sizeDelta.y) * scale.y;
  // The pivot sits at the anchors' reference point plus the anchored position, moved by the
  // transform's local x and y (so clips and code that move the transform move the element).
  const Vector3& position = moved.localPosition();
  float px = x0 + (x1 - x0) * pivot.x + anchoredPosition.x + position.x;
  float py = y0 + (y1 - y0) * pivot.y + anchoredPosition.y + position.y;
  return {px - width * pivot.x, py - height * pivot.y, width, height};
}

Rect RectTransform::CanvasRect() const {
  Rect parentRect = kCanvas;
  if (Transform* parent = transform().parent()) {
    if (auto* rt = parent->gameObject().GetComponent<RectTransform>())
      parentRect = rt->CanvasRect();
  }
  return RectIn(parentRect, transform());
}

}  // namespace rb
