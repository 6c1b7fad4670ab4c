/*
 * Turns the mesh and texture names of a MeshRenderer into shared handles and stores them in the
 * renderer's own `resolved_`, so a later frame only compares names. Resolve fetches through
 * MeshNamed and TextureNamed, and both send failures to ReportOnce.
 */
#include "engine/render/RenderAssets.h"

#include "engine/core/Log.h"

#include "engine/render/MeshLibrary.h"
#include "engine/render/TextureLibrary.h"

namespace rb {
namespace {

// Incremented before use, so ids start at 1 and an instance built at a destroyed one's address
// still differs from it.
std::uint64_t renderAssetsMade = 0;

}  // namespace

RenderAssets::RenderAssets(AssetCache& cache) : cache_(cache), id_(++renderAssetsMade) {}

const MeshRenderer::Resolved& RenderAssets::Resolve(const MeshRenderer& renderer) {
  MeshRenderer::Resolved& resolved = renderer.resolved_;
  if (resolved.assets != id_) {
    resolved = MeshRenderer::Resolved{};
    resolved.assets = id_;
  }
  if (!resolved.meshLookedUp) {
    resolved.mesh = renderer.meshName().empty() ? nullptr : MeshNamed(renderer.meshName());
    // Set even when the mesh is null, so a missing mesh is not looked up again every frame.
    resolved.meshLookedUp = true;
  }
  // A new entry stands for the empty name, which has no texture.
  resolved.textures.resize(renderer.materials.size());
  for (size_t i = 0; i < renderer.materials.size(); ++i) {
    const std::string& name = renderer.materials[i].texture;
    MeshRenderer::Resolved::TextureName& entry = resolved.textures[i];
    if (entry.name == name) continue;
    // Stored whatever the lookup returns, so a failed name is not retried until it changes.
    entry.name = name;
    entry.texture = TextureNamed(name);
  }
  return resolved;
}

std::shared_ptr<const Mesh> RenderAssets::MeshNamed(const std::string& name) {
  std::string error;
  auto mesh = MeshLibrary::Get(cache_, name, error);
  if (!mesh) ReportOnce("MeshRenderer: " + error);
  return mesh;
}

std::shared_ptr<const Texture> RenderAssets::TextureNamed(const std::string& name) {
  if (name.empty()) return nullptr;
  std::string error;
  auto texture = TextureLibrary::Get(cache_, name, error);
  if (!texture) ReportOnce("Texture: " + error);
  return texture;
}

void RenderAssets::ReportOnce(const std::string& message) {
  if (reported_.insert(message).second) Log::Error(message);
}

}  // namespace rb
