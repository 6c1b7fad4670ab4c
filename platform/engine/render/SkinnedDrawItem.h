#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace rb {

/// A skinned mesh (or one of its sub-meshes) drawn with one material, its vertices placed by
/// joint matrices: RenderFrame::joints[firstJoint + j] takes a bind-pose vertex of joint j to the
/// world (the joint's world transform times its inverse bind matrix).
struct SkinnedDrawItem {
  std::shared_ptr<const Mesh> mesh;  ///< items without a mesh are skipped
  Material material;
  int subMesh = -1;  ///< index into mesh->SubMeshes(); -1 draws them all
  uint32_t firstJoint = 0;
  uint32_t jointCount = 0;
  glm::vec3 boundsCentre{0.0f};  ///< world bounding sphere of the posed mesh
  float boundsRadius = 0.0f;
  bool castShadows = true;
  bool receiveShadows = true;
};

}  // namespace rb
