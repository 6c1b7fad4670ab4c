#include "engine/render/UiQuad.h"

#include <algorithm>

namespace rb {

std::pair<UiRect, glm::vec4> UiQuad::Filled() const {
  UiRect r = rect;
  glm::vec4 uv = uvRect;
  const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  if (fillMethod == UiFillMethod::Horizontal) {
    const float keep = r.width * amount;
    const float uvKeep = (uv.z - uv.x) * amount;
    if (fillOrigin == UiFillOrigin::Start) {
      uv.z = uv.x + uvKeep;
    } else {
      r.x += r.width - keep;
      uv.x = uv.z - uvKeep;
    }
    r.width = keep;
  } else if (fillMethod == UiFillMethod::Vertical) {
    // Screen y points down while v points up: the bottom edge of the rect is v0.
    const float keep = r.height * amount;
    const float uvKeep = (uv.w - uv.y) * amount;
    if (fillOrigin == UiFillOrigin::Start) {
      r.y += r.height - keep;
      uv.w = uv.y + uvKeep;
    } else {
      uv.y = uv.w - uvKeep;
    }
    r.height = keep;
  }
  return {r, uv};
}

}  // namespace rb
