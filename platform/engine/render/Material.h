#pragma once
#include <glm/glm.hpp>
#include <memory>

#include "engine/render/Texture.h"

namespace rb {

/// Surface look of a drawn mesh. A per-object instance is a plain copy that the object edits.
struct Material {
  glm::vec4 color{1.0f};                   ///< multiplies the texture; alpha is ignored (opaque)
  std::shared_ptr<const Texture> texture;  ///< optional; none means plain colour
  glm::vec2 textureOffset{0.0f};           ///< added to the scaled uv
  glm::vec2 textureScale{1.0f};            ///< multiplies the mesh uv (tiling)
};

}  // namespace rb
