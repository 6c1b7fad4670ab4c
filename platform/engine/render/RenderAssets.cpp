/*
 * Turns the mesh and texture names held by renderers into shared assets, keeping the results
 * inside each renderer. Resolve compares the names in use with those it last looked up and goes to
 * the asset cache only for differences. Failed lookups are stored as null and reported through one
 * shared set of messages.
 */
#include "engine/render/RenderAssets.h"

#include "engine/core/Log.h"

#include "engine/render/MeshLibrary.h"
#include "engine/render/TextureLibrary.h"

namespace rb {
namespace {

// Incremented before use, so the first id is 1 and 0 can mean a renderer that was never resolved.
std::uint64_t renderAssetsMade = 0;

}  // namespace

RenderAssets::RenderAssets(AssetCache& cache) : cache_(cache), id_(++renderAssetsMade) {}

const MeshRenderer::Resolved& RenderAssets::Resolve(const MeshRenderer& renderer) {
  MeshRenderer::Resolved& resolved = renderer.resolved_;
  // Results from another RenderAssets may come from a different cache, so they are all dropped
  // before anything is reused.
  if (resolved.assets != id_) {
    resolved = MeshRenderer::Resolved{};
    resolved.assets = id_;
  }
  if (!resolved.meshLookedUp) {
    resolved.mesh = renderer.meshName().empty() ? nullptr : MeshNamed(renderer.meshName());
    resolved.meshLookedUp = true;
  }
  ResolveTextures(renderer.materials, resolved);
  return resolved;
}

const MeshRenderer::Resolved& RenderAssets::Resolve(const SkinnedMeshRenderer& renderer) {
  MeshRenderer::Resolved& resolved = renderer.resolved_;
  if (resolved.assets != id_) {
    resolved = MeshRenderer::Resolved{};
    resolved.assets = id_;
  }
  ResolveTextures(renderer.materials, resolved);
  return resolved;
}

void RenderAssets::ResolveTextures(const std::vector<MeshMaterial>& materials,
                                   MeshRenderer::Resolved& resolved) {
  // A new entry stands for the empty name, which has no texture.
  resolved.textures.resize(materials.size());
  resolved.normalMaps.resize(materials.size());
  auto look = [&](const std::string& name, MeshRenderer::Resolved::TextureName& entry) {
    // The name is stored even when the lookup fails, so a missing texture is not searched for
    // again every frame. Clearing a name also lands here and resets the texture to null.
    if (entry.name == name) return;
    entry.name = name;
    entry.texture = TextureNamed(name);
  };
  for (size_t i = 0; i < materials.size(); ++i) {
    look(materials[i].texture, resolved.textures[i]);
    look(materials[i].normalMap, resolved.normalMaps[i]);
  }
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
