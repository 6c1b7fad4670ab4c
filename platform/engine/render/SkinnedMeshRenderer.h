#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshMaterial.h"
#include "engine/render/MeshRenderer.h"

namespace rb {

class Transform;
class TypeRegistry;

/// Draws a skinned mesh bent by its bones: each vertex follows up to four bones (the joints of
/// the mesh's skin) by weight. The bones are ordinary objects, so whatever moves them (an
/// Animator, a ragdoll's bodies, a script) poses the mesh. Materials work as MeshRenderer's.
class SkinnedMeshRenderer : public Behaviour {
 public:
  /// Most bones one mesh can have (the GL renderer's joint block holds this many).
  static constexpr size_t kMaxJoints = 128;

  static void Register(TypeRegistry& registry);

  /// Sets the mesh (with joints and weights) and its skin: bone j is `bones[j]`, whose inverse
  /// bind matrix takes the mesh from its bind pose into that bone's space. Logs and keeps the old
  /// skin when the mesh is not skinned, there are more than kMaxJoints bones, the counts differ
  /// or a vertex names a bone past the list.
  bool SetSkin(std::shared_ptr<const Mesh> mesh, std::vector<Ref<Transform>> bones,
               std::vector<Matrix4> inverseBindMatrices);

  const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
  const std::vector<Ref<Transform>>& bones() const { return bones_; }
  const std::vector<Matrix4>& inverseBindMatrices() const { return inverseBinds_; }
  /// Radius of the bind-pose mesh's bounding sphere, around its centre.
  float bindRadius() const { return bindRadius_; }

  std::vector<MeshMaterial> materials;  ///< one per sub-mesh, as MeshRenderer's
  bool castShadows = true;
  bool receiveShadows = true;

 private:
  friend class RenderAssets;
  std::shared_ptr<const Mesh> mesh_;
  std::vector<Ref<Transform>> bones_;
  std::vector<Matrix4> inverseBinds_;
  float bindRadius_ = 0;
  mutable MeshRenderer::Resolved resolved_;
};

}  // namespace rb
