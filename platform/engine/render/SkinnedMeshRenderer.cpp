/*
 * Takes a skin whole or not at all: SetSkin runs its checks in sequence, keeps the first problem
 * found, and touches the members only once none is left.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

namespace rb {

void SkinnedMeshRenderer::Register(TypeRegistry& r) {
  r.Register<SkinnedMeshRenderer>("SkinnedMeshRenderer")
      .Field("materials", &SkinnedMeshRenderer::materials)
      .Field("castShadows", &SkinnedMeshRenderer::castShadows)
      .Field("receiveShadows", &SkinnedMeshRenderer::receiveShadows);
}

bool SkinnedMeshRenderer::SetSkin(std::shared_ptr<const Mesh> mesh,
                                  std::vector<Ref<Transform>> bones,
                                  std::vector<Matrix4> inverseBindMatrices) {
  const char* problem = nullptr;
  // The null test comes first because the later branches read the mesh. A list of 20 bones accepts
  // joints 0 to 19, so a highest joint of 20 is refused.
  if (!mesh || !mesh->IsSkinned()) {
    problem = "the mesh has no joints and weights";
  } else if (bones.empty() || bones.size() > kMaxJoints) {
    problem = "a skin needs 1 to 128 bones";
  } else if (inverseBindMatrices.size() != bones.size()) {
    problem = "the skin has not one inverse bind matrix a bone";
  } else if (mesh->MaxJoint() >= static_cast<int>(bones.size())) {
    problem = "a vertex follows a bone past the skin's list";
  }
  if (problem) {
    Log::Error("render", "SkinnedMeshRenderer on '{}': {}; skin not changed", gameObject().name(),
               problem);
    return false;
  }
  // Half the box's diagonal: bounds (-1, 0, -1) to (1, 2, 1) give centre (0, 1, 0) and radius
  // 1.73. This must precede the move below, which empties `mesh`.
  const glm::vec3 centre = (mesh->BoundsMin() + mesh->BoundsMax()) * 0.5f;
  bindRadius_ = glm::length(mesh->BoundsMax() - centre);
  mesh_ = std::move(mesh);
  bones_ = std::move(bones);
  inverseBinds_ = std::move(inverseBindMatrices);
  return true;
}

}  // namespace rb
