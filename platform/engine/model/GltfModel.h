#pragma once
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"

#include "engine/anim/AnimationClip.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshMaterial.h"

namespace rb {

class AssetCache;
class GameObject;
class Transform;
class World;

/// A glTF 2.0 model (content/models/NAME, NAME ending in .glb or .gltf) read through tinygltf:
/// its node hierarchy, meshes (one Mesh a glTF mesh, a sub-mesh a primitive), skins (joints and
/// inverse bind matrices, at most 128 joints), animations as clips (translation, rotation and
/// scale channels; linear, step, and cubic-spline baked into linear keys at 60 a second) and
/// materials (base colour factor and texture, normal map, metallic and roughness factors; PNG
/// textures go into the asset cache as "NAME#INDEX").
///
/// glTF is right-handed; the engine's +X right, +Y up, +Z forward is not, so X is mirrored on
/// the way in (the model's front stays +Z). Everything is checked before use: indices, joint
/// indices, accessor ranges and counts; a damaged or unsupported file is one error naming it.
class GltfModel {
 public:
  /// Most vertices (and elements of any accessor) a model may hold.
  static constexpr size_t kMaxElements = 1u << 22;
  /// Largest model file read.
  static constexpr size_t kMaxFileBytes = 64u << 20;

  struct Node {
    std::string name;  // unique among its siblings
    int parent = -1;
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1};
    int mesh = -1;
    int skin = -1;
  };
  struct MeshEntry {
    std::shared_ptr<const Mesh> mesh;
    std::vector<MeshMaterial> materials;  // by sub-mesh
  };
  struct Skin {
    std::vector<int> joints;  // node indices
    std::vector<Matrix4> inverseBindMatrices;
  };

  /// Loads content/models/`name`; nullptr with `error` set to one line naming the file.
  static std::shared_ptr<GltfModel> Load(AssetCache& cache, const std::string& name,
                                         std::string& error);
  /// Reads a model from the bytes of a .glb (`binary`) or .gltf file; `file` names it in errors.
  static std::shared_ptr<GltfModel> FromBytes(AssetCache& cache, const std::string& name,
                                              const std::string& file,
                                              std::span<const unsigned char> bytes, bool binary,
                                              std::string& error);

  /// Builds the model on `root`: an object a node beneath it (glTF's top nodes its children), a
  /// MeshRenderer or (with a skin) a SkinnedMeshRenderer on each mesh node, and the clips on
  /// root's Animation (added when missing; nothing plays until asked), where an Animator on root
  /// finds them.
  void Build(GameObject& root) const;

  const std::string& name() const { return name_; }
  const std::vector<Node>& nodes() const { return nodes_; }
  const std::vector<MeshEntry>& meshes() const { return meshes_; }
  const std::vector<Skin>& skins() const { return skins_; }
  const std::vector<AnimationClip>& clips() const { return clips_; }
  /// The path of node `index` from the root object ("Armature/root/hips").
  std::string PathOf(int index) const;

 private:
  friend class GltfReader;
  std::string name_;
  std::vector<Node> nodes_;
  std::vector<MeshEntry> meshes_;
  std::vector<Skin> skins_;
  std::vector<AnimationClip> clips_;
};

}  // namespace rb
