#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshMaterial.h"
#include "engine/render/Texture.h"

namespace rb {

class TypeRegistry;

/// Draws a mesh at its object's transform: a primitive by name ("Cube", "Sphere", "Capsule",
/// "Cylinder", "Plane", "Quad") or a mesh made by code. Material i draws sub-mesh i; with fewer
/// materials than sub-meshes the last material draws the rest, and one material draws them all.
class MeshRenderer : public Behaviour {
 public:
  /// Registers the type and its fields.
  static void Register(TypeRegistry& registry);

  /// The primitive's name; empty when a runtime mesh is set or nothing is drawn.
  const std::string& meshName() const { return meshName_; }
  /// Draws the primitive called `name` (checked when drawn; an unknown name is logged).
  void SetMeshName(std::string name);
  /// The mesh made by code, or null.
  const std::shared_ptr<const Mesh>& runtimeMesh() const { return runtimeMesh_; }
  /// Draws `mesh` (made by code) instead of a primitive; null draws nothing.
  void SetMesh(std::shared_ptr<const Mesh> mesh);

  /// This object's first material, for editing (added when the list is empty).
  MeshMaterial& material();

  std::vector<MeshMaterial> materials;  ///< this object's own materials, one per sub-mesh
  bool castShadows = true;              ///< shows in the directional light's shadow map
  bool receiveShadows = true;           ///< darkened by shadows

  /// The primitive and the material textures the names above stand for, as RenderAssets last
  /// looked them up for this renderer (RenderAssets::Resolve).
  struct Resolved {
    struct TextureName {
      std::string name;
      std::shared_ptr<const Texture> texture;  // null for an empty name or one not to be had
    };
    std::uint64_t assets = 0;           // the RenderAssets that looked them up; 0 before any
    bool meshLookedUp = false;          // cleared when the mesh name changes
    std::shared_ptr<const Mesh> mesh;   // the primitive of meshName, or null
    std::vector<TextureName> textures;  // by material
    std::vector<TextureName> normalMaps;  // by material
  };

 private:
  friend class RenderAssets;
  std::string meshName_;
  std::shared_ptr<const Mesh> runtimeMesh_;
  mutable Resolved resolved_;
};

}  // namespace rb
