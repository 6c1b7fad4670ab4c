#pragma once
#include <memory>
#include <string>

#include "engine/assets/AssetCache.h"
#include "engine/render/Mesh.h"

namespace rb {

/// The built-in primitive meshes by name: "Cube" (1 m), "Sphere" (0.5 m radius), "Capsule" and
/// "Cylinder" (0.5 m radius, 2 m tall), "Plane" (10 m, facing +Y) and "Quad" (1 m, facing -Z).
/// Each is built once per asset cache and shared.
class MeshLibrary {
 public:
  /// The primitive called `name`; nullptr with `error` set for an unknown name.
  static std::shared_ptr<const Mesh> Get(AssetCache& cache, const std::string& name,
                                         std::string& error);
  /// Builds the primitive called `name` (used by the asset cache on first use).
  static std::shared_ptr<Mesh> Build(const std::string& name, std::string& error);
};

/// Meshes in the asset cache are the primitives of MeshLibrary.
template <>
struct AssetLoader<Mesh> {
  /// Builds the named primitive.
  static std::shared_ptr<Mesh> Load(AssetCache&, const std::string& name, std::string& error) {
    return MeshLibrary::Build(name, error);
  }
};

}  // namespace rb
