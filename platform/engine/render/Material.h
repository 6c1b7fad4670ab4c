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
  std::shared_ptr<const Texture> normalMap;  ///< optional tangent-space normals (uv as above)
  float metallic = 0.0f;   ///< 0 plastic .. 1 metal: tints the highlight, darkens the diffuse
  float roughness = 0.5f;  ///< 0 mirror .. 1 matt: widens the highlight (0.5 is the default look)
};

}  // namespace rb
