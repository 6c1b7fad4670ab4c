#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "engine/assets/AssetCache.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"

namespace rb {

/// Looks up the meshes and textures that components name while a frame is built. A name that
/// cannot be had is logged once and then drawn without (no mesh: skipped; no texture: plain).
class RenderAssets {
 public:
  /// Uses `cache` for every lookup.
  explicit RenderAssets(AssetCache& cache);

  /// The primitive and material textures of `renderer`, looked up only for the names that
  /// changed since this RenderAssets last resolved it, so a steady frame costs no lookup. An
  /// asset put into the cache later under a name already resolved is not seen by that renderer
  /// until the name changes.
  const MeshRenderer::Resolved& Resolve(const MeshRenderer& renderer);
  /// The material textures of a skinned renderer, in the same way.
  const MeshRenderer::Resolved& Resolve(const SkinnedMeshRenderer& renderer);

  /// The primitive mesh called `name`, or null.
  std::shared_ptr<const Mesh> MeshNamed(const std::string& name);
  /// The texture called `name`; null for an empty name or one that cannot be had.
  std::shared_ptr<const Texture> TextureNamed(const std::string& name);
  /// Logs `message` the first time it is seen.
  void ReportOnce(const std::string& message);

 private:
  void ResolveTextures(const std::vector<MeshMaterial>& materials,
                       MeshRenderer::Resolved& resolved);
  AssetCache& cache_;
  const std::uint64_t id_;  // tells renderers resolved by another RenderAssets apart
  std::set<std::string> reported_;
};

}  // namespace rb
