#pragma once
#include <glm/glm.hpp>
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace rb {

/// One mesh (or one of its sub-meshes) drawn with one material at one place.
struct DrawItem {
  std::shared_ptr<const Mesh> mesh;  ///< items without a mesh are skipped
  Material material;
  glm::mat4 model{1.0f};  ///< object-to-world transform
  int subMesh = -1;       ///< index into mesh->SubMeshes(); -1 draws them all
  bool castShadows = true;
  bool receiveShadows = true;
};

}  // namespace rb
