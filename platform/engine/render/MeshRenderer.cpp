/*
 * Keeps a renderer's two mesh sources exclusive: setting a name drops the runtime mesh, and
 * setting a runtime mesh clears the name.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

namespace rb {

void MeshRenderer::Register(TypeRegistry& r) {
  r.Register<MeshRenderer>("MeshRenderer")
      .Property("mesh", &MeshRenderer::meshName, &MeshRenderer::SetMeshName)
      .Field("materials", &MeshRenderer::materials)
      .Field("castShadows", &MeshRenderer::castShadows)
      .Field("receiveShadows", &MeshRenderer::receiveShadows);
}

void MeshRenderer::SetMeshName(std::string name) {
  // Compared before the name is overwritten; setting the same name again keeps the earlier lookup.
  if (name != meshName_) resolved_.meshLookedUp = false;
  meshName_ = std::move(name);
  runtimeMesh_.reset();
}

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh) {
  runtimeMesh_ = std::move(mesh);
  meshName_.clear();
  resolved_.meshLookedUp = false;
}

// The reference points into materials, so it dangles once that list reallocates.
MeshMaterial& MeshRenderer::material() {
  if (materials.empty()) materials.emplace_back();
  return materials.front();
}

}  // namespace rb
