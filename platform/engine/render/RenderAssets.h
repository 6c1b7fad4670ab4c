#pragma once
#include <memory>
#include <set>
#include <string>

#include "engine/assets/AssetCache.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace rb {

/// Looks up the meshes and textures that components name while a frame is built. A name that
/// cannot be had is logged once and then drawn without (no mesh: skipped; no texture: plain).
class RenderAssets {
 public:
  /// Uses `cache` for every lookup.
  explicit RenderAssets(AssetCache& cache) : cache_(cache) {}

  /// The primitive mesh called `name`, or null.
  std::shared_ptr<const Mesh> MeshNamed(const std::string& name);
  /// The texture called `name`; null for an empty name or one that cannot be had.
  std::shared_ptr<const Texture> TextureNamed(const std::string& name);
  /// Logs `message` the first time it is seen.
  void ReportOnce(const std::string& message);

 private:
  AssetCache& cache_;
  std::set<std::string> reported_;
};

}  // namespace rb
