#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <optional>

#include "engine/render/Texture.h"
#include "engine/render/UiRect.h"

namespace rb {

/// Which way a filled image shrinks when its fill amount drops below 1.
enum class UiFillMethod { None, Horizontal, Vertical };
/// The edge a filled image grows from: Start is the left (horizontal) or bottom (vertical) edge.
enum class UiFillOrigin { Start, End };

/// A solid, textured or sprite (sub-rectangle of a texture) rectangle of the UI.
struct UiQuad {
  UiRect rect;
  glm::vec4 color{1.0f};                     ///< multiplies the texture; alpha blends
  std::shared_ptr<const Texture> texture;    ///< none draws a solid colour
  glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  ///< u0, v0 (bottom-left), u1, v1 (top-right)
  UiFillMethod fillMethod = UiFillMethod::None;
  UiFillOrigin fillOrigin = UiFillOrigin::Start;
  float fillAmount = 1.0f;     ///< 0..1, part of the rect covered
  std::optional<UiRect> clip;  ///< drawn only inside this rectangle

  /// The covered rectangle and its uv rect after the fill is applied.
  std::pair<UiRect, glm::vec4> Filled() const;
};

}  // namespace rb
