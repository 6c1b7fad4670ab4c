/*
 * Turns a .glb or .gltf file into a GltfModel and builds game objects from it. Load reads the
 * bytes, FromBytes has tinygltf parse them with DecodeImage for the pictures, and GltfReader
 * copies the result into the model, each step relying on indexes and names that earlier ones have
 * checked. Positions, rotations and matrices are mirrored in X on the way, so Build can use them
 * as they are. The first problem found is thrown as a GltfError, which FromBytes turns into null
 * and an error text. Build changes the world and not the model, so one model can be placed several
 * times.
 */
#include "engine/model/GltfModel.h"

#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fmt/format.h>
#define GLM_ENABLE_EXPERIMENTAL
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>
#include <stb_image.h>
#include <tiny_gltf.h>

#include "engine/core/FileReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include "engine/anim/Animation.h"
#include "engine/assets/AssetCache.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"

namespace rb {
namespace {

/// A problem with the file: the reader stops at the first one.
struct GltfError {
  // Names the place inside the file but not the file itself, which FromBytes puts in front.
  std::string what;
};

// glTF's right-handed space into the engine's: X mirrored.
Vector3 Mirror(Vector3 v) { return {-v.x, v.y, v.z}; }
// A mirror in X keeps the part of the axis along X and flips the other two: a quarter turn about
// +Y (w 0.707, y 0.707) becomes one about -Y (y -0.707).
Quaternion Mirror(Quaternion q) { return Quaternion(q.w, q.x, -q.y, -q.z); }
Matrix4 Mirror(const Matrix4& m) {
  // Mirrors on both sides, so the matrix takes mirrored input to mirrored output. Because s * s is
  // the identity, the product of two mirrored matrices is the mirror of their product, and a chain
  // of parents still multiplies out correctly.
  const Matrix4 s = glm::scale(Matrix4(1.0f), Vector3(-1, 1, 1));
  return s * m * s;
}

// The image loader tinygltf calls for each image, since its own stb_image use is switched off
// above. It reads the size from the header first, so an oversized picture is refused before its
// pixels are allocated. A false return makes the whole load fail with the text in `err`.
bool DecodeImage(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
                 const unsigned char* bytes, int size, void*) {
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(bytes, size, &width, &height, &channels) || width <= 0 ||
      height <= 0 || width > Texture::kMaxSize || height > Texture::kMaxSize) {
    *err = fmt::format("image {} is not a PNG of 1 to {} pixels a side", index, Texture::kMaxSize);
    return false;
  }
  // The last argument asks for four channels whatever the file has, so `channels` is not used
  // afterwards and the buffer is width * height * 4 bytes.
  stbi_uc* data = stbi_load_from_memory(bytes, size, &width, &height, &channels, 4);
  if (!data) {
    *err = fmt::format("image {} cannot be decoded: {}", index, stbi_failure_reason());
    return false;
  }
  image->width = width;
  image->height = height;
  image->component = 4;
  image->bits = 8;
  image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  image->image.assign(data, data + static_cast<size_t>(width) * height * 4);
  stbi_image_free(data);
  return true;
}

}  // namespace

/// Turns a parsed tinygltf model into a GltfModel, checking every count and index first.
class GltfReader {
 public:
  GltfReader(const tinygltf::Model& in, GltfModel& out, AssetCache& cache)
      : in_(in), out_(out), cache_(cache) {}

  // The order matters: nodes come first because clips need their final names and parents, and
  // CheckSkinnedMeshes needs nodes, meshes and skins together. Meshes, skins and clips are
  // appended in file order, so glTF's indexes stay valid in the model's lists.
  void Read() {
    ReadNodes();
    ReadTextures();
    for (size_t m = 0; m < in_.meshes.size(); ++m) ReadMesh(static_cast<int>(m));
    ReadSkins();
    CheckSkinnedMeshes();
    for (size_t a = 0; a < in_.animations.size(); ++a) ReadAnimation(static_cast<int>(a));
  }

 private:
  // Leaves the reader by exception, so code after a failed check can count on the check having
  // held. FromBytes must stay the one that catches it.
  template <class... Args>
  [[noreturn]] static void Fail(fmt::format_string<Args...> format, Args&&... args) {
    throw GltfError{fmt::format(format, std::forward<Args>(args)...)};
  }

  // Returns the index unchanged when it is in range: with a count of 3, 0 to 2 pass and -1 or 3
  // fail. glTF's optional references use -1 for none, so callers test for that before coming here.
  static int Index(int index, size_t count, const char* what, const std::string& where) {
    if (index < 0 || static_cast<size_t>(index) >= count) {
      Fail("{} names {} {} of {}", where, what, index, count);
    }
    return index;
  }

  /// The elements of accessor `index` as floats, `width` a element (normalized integers scaled
  /// to 0..1, other integers as they are), after checking its view and buffer hold them.
  std::vector<float> Floats(int index, int width, const std::string& where) const {
    Index(index, in_.accessors.size(), "accessor", where);
    const tinygltf::Accessor& a = in_.accessors[static_cast<size_t>(index)];
    const std::string at = fmt::format("accessor {}", index);
    if (a.sparse.isSparse) Fail("{} is sparse, which is not supported", at);
    // The limit comes before the allocation below, since the count is just a number in the file
    // and need not match the bytes present.
    if (a.count > GltfModel::kMaxElements) {
      Fail("{} claims {} elements, more than {}", at, a.count, GltfModel::kMaxElements);
    }
    const int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    if (components != width) Fail("{} has {} components an element, not {}", at, components, width);
    const int componentSize =
        tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    if (componentSize <= 0) Fail("{} has an unknown component type {}", at, a.componentType);
    std::vector<float> out(a.count * static_cast<size_t>(width), 0.0f);
    // Must return before the size check, where `a.count - 1` would wrap around for an empty
    // accessor.
    if (a.count == 0) return out;
    if (a.bufferView < 0) return out;  // all zeros, as glTF says
    Index(a.bufferView, in_.bufferViews.size(), "buffer view", at);
    const tinygltf::BufferView& view = in_.bufferViews[static_cast<size_t>(a.bufferView)];
    Index(view.buffer, in_.buffers.size(), "buffer", fmt::format("buffer view {}", a.bufferView));
    const tinygltf::Buffer& buffer = in_.buffers[static_cast<size_t>(view.buffer)];
    const size_t elementSize = static_cast<size_t>(componentSize) * static_cast<size_t>(width);
    // A stride of 0 means tightly packed elements. A larger one skips over other data interleaved
    // in the same view.
    const size_t stride = view.byteStride == 0 ? elementSize : view.byteStride;
    if (stride < elementSize) Fail("{}: stride {} is shorter than an element", at, stride);
    const uint64_t viewEnd = static_cast<uint64_t>(view.byteOffset) + view.byteLength;
    // The last element needs its own bytes but no padding after it. Ten elements of three floats
    // at stride 16 and offset 4 need 4 + 16 * 9 + 12 = 160 bytes, so a view of 160 passes and one
    // of 159 fails.
    const uint64_t need = static_cast<uint64_t>(a.byteOffset) +
                          static_cast<uint64_t>(stride) * (a.count - 1) + elementSize;
    if (viewEnd > buffer.data.size() || need > view.byteLength) {
      Fail("{} reaches past its buffer ({} bytes needed of a view of {})", at, need,
           view.byteLength);
    }
    const unsigned char* base = buffer.data.data() + view.byteOffset + a.byteOffset;
    for (size_t i = 0; i < a.count; ++i) {
      const unsigned char* e = base + stride * i;
      for (int c = 0; c < width; ++c) {
        const unsigned char* p = e + static_cast<size_t>(c) * static_cast<size_t>(componentSize);
        float v = 0;
        switch (a.componentType) {
          case TINYGLTF_COMPONENT_TYPE_FLOAT: {
            // Copied rather than read through a cast pointer, because the offsets and stride come
            // from the file and need not suit a float's alignment.
            std::memcpy(&v, p, 4);
            if (!std::isfinite(v)) Fail("{} holds a value that is not a finite number", at);
            break;
          }
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            // Normalized bytes map 0 to 255 onto 0 to 1, so 51 gives 0.2; otherwise, as for joint
            // numbers, 51 stays 51.
            v = a.normalized ? *p / 255.0f : *p;
            break;
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t u;
            std::memcpy(&u, p, 2);
            v = a.normalized ? u / 65535.0f : u;
            break;
          }
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            uint32_t u;
            std::memcpy(&u, p, 4);
            v = static_cast<float>(u);
            break;
          }
          default:
            // Types with a known size but no case above end here, signed bytes and shorts among
            // them.
            Fail("{} has component type {}, which is not supported here", at, a.componentType);
        }
        out[i * static_cast<size_t>(width) + static_cast<size_t>(c)] = v;
      }
    }
    return out;
  }

  void ReadNodes() {
    const size_t n = in_.nodes.size();
    if (n > GltfModel::kMaxElements) Fail("{} nodes are too many", n);
    // All nodes exist before the loop, since a node may set the parent of a child further down the
    // list. The loop must therefore not reset a node when it reaches it, or that parent would be
    // lost.
    out_.nodes_.resize(n);
    for (size_t i = 0; i < n; ++i) {
      const tinygltf::Node& src = in_.nodes[i];
      const std::string at = fmt::format("node {}", i);
      GltfModel::Node& node = out_.nodes_[i];
      node.name = src.name.empty() ? fmt::format("node{}", i) : src.name;
      // PathOf joins names with '/', so a slash inside a name would read as an extra level.
      std::replace(node.name.begin(), node.name.end(), '/', '_');
      node.mesh = src.mesh < 0 ? -1 : Index(src.mesh, in_.meshes.size(), "mesh", at);
      node.skin = src.skin < 0 ? -1 : Index(src.skin, in_.skins.size(), "skin", at);
      // A node is placed either by a matrix or by separate parts. Both are column-major, so the 16
      // numbers are copied straight across. Parts missing from the file keep the node's defaults.
      if (src.matrix.size() == 16) {
        Matrix4 m;
        for (int k = 0; k < 16; ++k)
          glm::value_ptr(m)[k] = static_cast<float>(src.matrix[static_cast<size_t>(k)]);
        m = Mirror(m);
        // Skew and perspective are required by glm::decompose and then dropped, since a node holds
        // just position, rotation and scale.
        Vector3 skew;
        glm::vec4 perspective;
        // The split fails for a matrix that cannot be inverted, for example one that scales an
        // axis to 0.
        if (!glm::decompose(m, node.scale, node.rotation, node.position, skew, perspective)) {
          Fail("{} has a matrix that is not a placement", at);
        }
      } else {
        if (src.translation.size() == 3) {
          node.position =
              Mirror(Vector3(src.translation[0], src.translation[1], src.translation[2]));
        }
        if (src.rotation.size() == 4) {
          // glTF stores x, y, z, w while the constructor takes w first, hence index 3 in front.
          // Normalizing removes rounding left in the file.
          node.rotation = glm::normalize(Mirror(Quaternion(
              static_cast<float>(src.rotation[3]), static_cast<float>(src.rotation[0]),
              static_cast<float>(src.rotation[1]), static_cast<float>(src.rotation[2]))));
        }
        // Scale needs no mirror: flipping X before and after a scale along the axes cancels out.
        if (src.scale.size() == 3) node.scale = Vector3(src.scale[0], src.scale[1], src.scale[2]);
      }
      for (int child : src.children) {
        Index(child, n, "child node", at);
        // A child that already has a parent is refused, even if the same node lists it twice. Each
        // node thus has one parent at most, which a single `parent` index can hold.
        if (out_.nodes_[static_cast<size_t>(child)].parent >= 0 ||
            static_cast<size_t>(child) == i) {
          Fail("{} is a child of more than one node", fmt::format("node {}", child));
        }
        out_.nodes_[static_cast<size_t>(child)].parent = static_cast<int>(i);
      }
    }
    // No cycles: every chain of parents ends within the node count.
    for (size_t i = 0; i < n; ++i) {
      int p = out_.nodes_[i].parent;
      for (size_t steps = 0; p >= 0; ++steps) {
        // A chain without a loop has fewer than n parents, so taking more than n steps proves a
        // loop. PathOf and Build follow parents with no limit of their own and would not end on
        // one.
        if (steps > n) Fail("node {} is its own ancestor", i);
        p = out_.nodes_[static_cast<size_t>(p)].parent;
      }
    }
    // Siblings need distinct names, since clips find their bones by path.
    for (size_t i = 0; i < n; ++i) {
      // Compares with earlier nodes, top-level ones included, as these share the parent -1. If
      // nodes 3 and 7 are both "arm" under one parent, node 7 becomes "arm_7". This has to happen
      // before ReadAnimation stores any path.
      for (size_t j = 0; j < i; ++j) {
        if (out_.nodes_[j].parent == out_.nodes_[i].parent &&
            out_.nodes_[j].name == out_.nodes_[i].name) {
          out_.nodes_[i].name += fmt::format("_{}", i);
          break;
        }
      }
    }
  }

  // Gives the cache name under which ReadTextures stored this texture, such as "crate.glb#2" for
  // texture 2 of that model. The two formats must stay the same, or materials would name textures
  // that are not there.
  std::string TextureName(int texture, const std::string& where) {
    Index(texture, in_.textures.size(), "texture", where);
    const std::string name = fmt::format("{}#{}", out_.name_, texture);
    return name;
  }

  // Puts each texture into the cache under the model's name and its own index. Two textures that
  // share an image get an entry each, so materials can go by texture index alone.
  void ReadTextures() {
    for (size_t t = 0; t < in_.textures.size(); ++t) {
      const std::string at = fmt::format("texture {}", t);
      const int source = Index(in_.textures[t].source, in_.images.size(), "image", at);
      const tinygltf::Image& image = in_.images[static_cast<size_t>(source)];
      std::optional<Texture> texture = Texture::FromPixels(image.width, image.height, image.image);
      if (!texture) Fail("image {} holds no pixels", source);
      cache_.Put<Texture>(fmt::format("{}#{}", out_.name_, t),
                          std::make_shared<Texture>(std::move(*texture)));
    }
  }

  // Copies the base colour, the two texture names and the metallic and roughness factors. A
  // primitive without a material has index -1 and gets a default MeshMaterial.
  MeshMaterial Material(int index, const std::string& where) {
    MeshMaterial m;
    if (index < 0) return m;
    Index(index, in_.materials.size(), "material", where);
    const tinygltf::Material& src = in_.materials[static_cast<size_t>(index)];
    const auto& pbr = src.pbrMetallicRoughness;
    if (pbr.baseColorFactor.size() == 4) {
      const auto& f = pbr.baseColorFactor;
      m.color = Color{static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
                      static_cast<float>(f[3])};
    }
    if (pbr.baseColorTexture.index >= 0) m.texture = TextureName(pbr.baseColorTexture.index, where);
    if (src.normalTexture.index >= 0) m.normalMap = TextureName(src.normalTexture.index, where);
    // Factors outside 0 to 1 are pulled to the nearest end instead of failing the file, so 1.7
    // becomes 1.
    m.metallic = std::clamp(static_cast<float>(pbr.metallicFactor), 0.0f, 1.0f);
    m.roughness = std::clamp(static_cast<float>(pbr.roughnessFactor), 0.0f, 1.0f);
    return m;
  }

  // Joins all primitives of a mesh into one set of vertex lists and one index list, with a range
  // and a material for each primitive. The vertex lists must stay equally long, so what a
  // primitive lacks is filled in, refused or dropped for the whole mesh.
  void ReadMesh(int index) {
    const tinygltf::Mesh& src = in_.meshes[static_cast<size_t>(index)];
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::u16vec4> joints;
    std::vector<glm::vec4> weights;
    std::vector<uint32_t> indices;
    std::vector<SubMesh> ranges;
    GltfModel::MeshEntry entry;
    // `anyNormals` stays true while each primitive so far has brought normals; one without them
    // turns it off for the whole mesh.
    bool skinned = false, anyNormals = true;
    for (size_t p = 0; p < src.primitives.size(); ++p) {
      const tinygltf::Primitive& prim = src.primitives[p];
      const std::string at = fmt::format("mesh {} primitive {}", index, p);
      if (prim.mode != -1 && prim.mode != TINYGLTF_MODE_TRIANGLES) {
        Fail("{} is not a triangle list (mode {})", at, prim.mode);
      }
      auto attribute = [&](const char* name) {
        auto it = prim.attributes.find(name);
        return it == prim.attributes.end() ? -1 : it->second;
      };
      if (attribute("POSITION") < 0) Fail("{} has no POSITION", at);
      const std::vector<float> pos = Floats(attribute("POSITION"), 3, at);
      const size_t count = pos.size() / 3;
      // Where this primitive's vertices start in the joined list. Its indices count from 0 and are
      // moved up by this much below.
      const size_t first = positions.size();
      if (first + count > GltfModel::kMaxElements) Fail("mesh {} has too many vertices", index);
      for (size_t v = 0; v < count; ++v)
        positions.push_back(Mirror(Vector3(pos[v * 3], pos[v * 3 + 1], pos[v * 3 + 2])));
      if (attribute("NORMAL") >= 0) {
        const std::vector<float> n = Floats(attribute("NORMAL"), 3, at);
        if (n.size() != pos.size()) Fail("{}: NORMAL and POSITION counts differ", at);
        for (size_t v = 0; v < count; ++v)
          normals.push_back(Mirror(Vector3(n[v * 3], n[v * 3 + 1], n[v * 3 + 2])));
      } else {
        // From here on `normals` is shorter than `positions` and no longer lines up with it, which
        // is why the list is emptied after the loop.
        anyNormals = false;
      }
      if (attribute("TEXCOORD_0") >= 0) {
        const std::vector<float> t = Floats(attribute("TEXCOORD_0"), 2, at);
        if (t.size() != count * 2) Fail("{}: TEXCOORD_0 and POSITION counts differ", at);
        // glTF's uv origin is the image's top left; the engine's is the bottom left.
        for (size_t v = 0; v < count; ++v) uvs.emplace_back(t[v * 2], 1.0f - t[v * 2 + 1]);
      } else {
        // Fills up to the number of positions so far, which adds exactly this primitive's vertices
        // with uv 0, 0 and keeps those of later primitives in step.
        uvs.resize(positions.size(), glm::vec2(0.0f));
      }
      const bool hasSkin = attribute("JOINTS_0") >= 0 || attribute("WEIGHTS_0") >= 0;
      // The first primitive decides whether the mesh is skinned. A mix would leave the joint and
      // weight lists shorter than the positions.
      if (p > 0 && hasSkin != skinned) Fail("{}: some primitives are skinned and some not", at);
      skinned = hasSkin;
      if (hasSkin) {
        if (attribute("JOINTS_0") < 0 || attribute("WEIGHTS_0") < 0) {
          Fail("{} needs both JOINTS_0 and WEIGHTS_0", at);
        }
        const std::vector<float> j = Floats(attribute("JOINTS_0"), 4, at);
        const std::vector<float> w = Floats(attribute("WEIGHTS_0"), 4, at);
        if (j.size() != count * 4 || w.size() != count * 4) {
          Fail("{}: JOINTS_0, WEIGHTS_0 and POSITION counts differ", at);
        }
        for (size_t v = 0; v < count; ++v) {
          glm::u16vec4 ids;
          for (int k = 0; k < 4; ++k) {
            // Joint numbers arrive as floats from Floats and are checked against the limit before
            // being narrowed to 16 bits. They index the skin's joint list, not the nodes;
            // CheckSkinnedMeshes compares them with the actual skin later.
            const float id = j[v * 4 + static_cast<size_t>(k)];
            if (id >= static_cast<float>(SkinnedMeshRenderer::kMaxJoints)) {
              Fail("{}: vertex {} names joint {}, past the {} a skin can have", at, v, id,
                   SkinnedMeshRenderer::kMaxJoints);
            }
            ids[k] = static_cast<uint16_t>(id);
          }
          joints.push_back(ids);
          weights.emplace_back(w[v * 4], w[v * 4 + 1], w[v * 4 + 2], w[v * 4 + 3]);
        }
      }
      const uint32_t firstIndex = static_cast<uint32_t>(indices.size());
      std::vector<float> ids;
      if (prim.indices >= 0) {
        ids = Floats(prim.indices, 1, at);
      } else {
        // Without an index accessor the vertices form triangles in the order they are stored, so
        // the indices are simply 0, 1, 2 and so on.
        for (size_t v = 0; v < count; ++v) ids.push_back(static_cast<float>(v));
      }
      if (ids.size() % 3 != 0) Fail("{}: {} indices are not whole triangles", at, ids.size());
      // Checked against this primitive's own vertex count, before the offset is added; afterwards
      // a bad index could land in another primitive's vertices unnoticed.
      for (float id : ids) {
        if (id >= static_cast<float>(count))
          Fail("{}: index {} past its {} vertices", at, id, count);
      }
      // The mirror turns glTF's counter-clockwise front faces clockwise: each triangle is wound
      // the other way round, so its front is again the side it faces.
      for (size_t t = 0; t < ids.size(); t += 3) {
        // With `first` at 100, the triangle 0, 1, 2 is stored as 100, 102, 101.
        for (size_t k : {0, 2, 1}) {
          indices.push_back(static_cast<uint32_t>(first + static_cast<size_t>(ids[t + k])));
        }
      }
      // The range is pushed together with the material, so entry n of `ranges` and entry n of
      // `entry.materials` belong to the same primitive.
      ranges.push_back({firstIndex, static_cast<uint32_t>(indices.size()) - firstIndex});
      entry.materials.push_back(Material(prim.material, at));
    }
    if (!anyNormals) normals.clear();  // worked out from the faces
    auto mesh = std::make_shared<Mesh>();
    if (!mesh->Set(std::move(positions), std::move(normals), std::move(uvs), std::move(indices),
                   std::move(ranges))) {
      Fail("mesh {} does not hold together", index);
    }
    // The skin goes in after Set has taken the vertices. For an unskinned mesh the test stops at
    // `skinned` and SetSkin is not called.
    if (skinned && !mesh->SetSkin(std::move(joints), std::move(weights))) {
      Fail("mesh {} has a bad skin", index);
    }
    entry.mesh = std::move(mesh);
    out_.meshes_.push_back(std::move(entry));
  }

  // Copies each skin's joints as node indexes, in file order, because the vertices' joint numbers
  // are positions in this list. The inverse bind matrices run parallel to it.
  void ReadSkins() {
    for (size_t s = 0; s < in_.skins.size(); ++s) {
      const tinygltf::Skin& src = in_.skins[s];
      const std::string at = fmt::format("skin {}", s);
      if (src.joints.empty() || src.joints.size() > SkinnedMeshRenderer::kMaxJoints) {
        Fail("{} has {} joints; a skin has 1 to {}", at, src.joints.size(),
             SkinnedMeshRenderer::kMaxJoints);
      }
      GltfModel::Skin skin;
      for (int joint : src.joints)
        skin.joints.push_back(Index(joint, in_.nodes.size(), "joint node", at));
      // Identity for each joint, which is what glTF prescribes when the file gives no matrices.
      skin.inverseBindMatrices.assign(src.joints.size(), Matrix4(1.0f));
      if (src.inverseBindMatrices >= 0) {
        const std::vector<float> m = Floats(src.inverseBindMatrices, 16, at);
        // More matrices than joints are accepted and the extra ones ignored; fewer would leave
        // joints without one.
        if (m.size() < src.joints.size() * 16)
          Fail("{} has fewer inverse bind matrices than joints", at);
        for (size_t j = 0; j < src.joints.size(); ++j) {
          // Mirrored the same way as the node placements, so that bone matrix times inverse bind
          // matrix still cancels out in the bind pose.
          skin.inverseBindMatrices[j] = Mirror(glm::make_mat4(m.data() + j * 16));
        }
      }
      out_.skins_.push_back(std::move(skin));
    }
  }

  // Checks each node that has both a mesh and a skin, since glTF pairs the two on the node and not
  // on either of them. A skinned mesh on a node without a skin passes, and Build gives it a plain
  // MeshRenderer.
  void CheckSkinnedMeshes() {
    for (size_t i = 0; i < out_.nodes_.size(); ++i) {
      const GltfModel::Node& node = out_.nodes_[i];
      if (node.mesh < 0) continue;
      const Mesh& mesh = *out_.meshes_[static_cast<size_t>(node.mesh)].mesh;
      if (node.skin < 0) continue;
      if (!mesh.IsSkinned()) Fail("node {} has a skin but its mesh {} has no joints", i, node.mesh);
      const size_t joints = out_.skins_[static_cast<size_t>(node.skin)].joints.size();
      // Joint numbers start at 0, so a highest joint of 4 needs a skin of at least 5 joints.
      if (mesh.MaxJoint() >= static_cast<int>(joints)) {
        Fail("mesh {} names joint {} but skin {} has {} joints", node.mesh, mesh.MaxJoint(),
             node.skin, joints);
      }
    }
  }

  // Makes one clip per animation, with a track for each channel that moves, turns or scales a
  // node. Step and linear keys are copied as they are, while cubic splines are sampled into linear
  // keys, so the tracks hold no tangents.
  void ReadAnimation(int index) {
    const tinygltf::Animation& src = in_.animations[static_cast<size_t>(index)];
    AnimationClip clip;
    clip.name = src.name.empty() ? fmt::format("animation{}", index) : src.name;
    clip.wrapMode = WrapMode::Loop;
    float length = 0;
    for (size_t c = 0; c < src.channels.size(); ++c) {
      const tinygltf::AnimationChannel& channel = src.channels[c];
      const std::string at = fmt::format("animation {} channel {}", index, c);
      if (channel.target_path == "weights") continue;  // morph weights: not animated here
      TrackProperty property;
      int width = 3;
      if (channel.target_path == "translation") {
        property = TrackProperty::LocalPosition;
      } else if (channel.target_path == "rotation") {
        property = TrackProperty::LocalRotation;
        width = 4;
      } else if (channel.target_path == "scale") {
        property = TrackProperty::LocalScale;
      } else {
        Fail("{} animates \"{}\", which is not a node's translation, rotation or scale", at,
             channel.target_path);
      }
      const int node = Index(channel.target_node, in_.nodes.size(), "node", at);
      Index(channel.sampler, src.samplers.size(), "sampler", at);
      const tinygltf::AnimationSampler& sampler =
          src.samplers[static_cast<size_t>(channel.sampler)];
      const std::vector<float> times = Floats(sampler.input, 1, at);
      const std::vector<float> values = Floats(sampler.output, width, at);
      const bool cubic = sampler.interpolation == "CUBICSPLINE";
      // A cubic spline stores three values per key, in the order in-tangent, value, out-tangent;
      // the other kinds store the value alone.
      const size_t perKey = cubic ? 3 : 1;
      // Ten rotation keys need 10 * 1 * 4 = 40 floats, or 10 * 3 * 4 = 120 as a cubic spline. The
      // exact match is what lets `value` below index without a check.
      if (times.empty() || values.size() != times.size() * perKey * static_cast<size_t>(width)) {
        Fail("{}: {} key times for {} values", at, times.size(),
             values.size() / static_cast<size_t>(width));
      }
      for (size_t k = 1; k < times.size(); ++k) {
        // Equal times are refused as well, so the length `dt` of a spline segment is above 0.
        if (!(times[k] > times[k - 1]) || times[0] < 0)
          Fail("{}: key times must rise from 0 on", at);
      }
      // Reads one stored value of a key. For a cubic spline `part` is 0 for the in-tangent, 1 for
      // the value and 2 for the out-tangent; otherwise it has to be 0.
      auto value = [&](size_t key, size_t part) {
        const float* v = values.data() + (key * perKey + part) * static_cast<size_t>(width);
        return glm::vec4(v[0], v[1], v[2], width == 4 ? v[3] : 0.0f);
      };
      TransformTrack track;
      // Tracks find their node by path, so this relies on the names ReadNodes has already made
      // distinct.
      track.path = out_.PathOf(node);
      track.property = property;
      auto push = [&](float time, glm::vec4 v, Interpolation interpolation) {
        Keyframe key;
        key.time = time;
        key.interpolation = interpolation;
        if (width == 4) {
          // Mirrored like the node's own rotation. Blending a spline's four components separately
          // does not keep the length at 1, so the result is normalized here.
          key.rotation = glm::normalize(Mirror(Quaternion(v.w, v.x, v.y, v.z)));
        } else {
          // Positions are mirrored like the nodes'; scales are the same on both sides of the
          // mirror.
          key.value = property == TrackProperty::LocalPosition ? Mirror(Vector3(v)) : Vector3(v);
        }
        track.keys.push_back(key);
      };
      const Interpolation kind =
          sampler.interpolation == "STEP" ? Interpolation::Step : Interpolation::Linear;
      for (size_t k = 0; k < times.size(); ++k) {
        // Plain keys are copied one to one. The last key of a spline starts no segment, so just
        // its value is pushed, which closes the segment before it.
        if (!cubic || k + 1 == times.size()) {
          push(times[k], value(k, cubic ? 1 : 0), kind);
          continue;
        }
        // Hermite segment from key k (value, out-tangent) to key k+1 (in-tangent, value).
        const float t0 = times[k], t1 = times[k + 1], dt = t1 - t0;
        // About 60 samples a second, at least 1 and at most 240 a segment: 0.5 s gives 30, and 10
        // s would give 600 but is held to 240.
        const int steps = std::clamp(static_cast<int>(std::ceil(dt * 60.0f)), 1, 240);
        // Stops before u reaches 1, because that point is the next key, which is pushed as the
        // next segment's start or as the last key. Pushing it here too would give two keys at one
        // time.
        for (int s = 0; s < steps; ++s) {
          const float u = static_cast<float>(s) / static_cast<float>(steps);
          const float u2 = u * u, u3 = u2 * u;
          // The tangents are per second and so are scaled by `dt`. At u = 0 this is exactly key
          // k's value; at u = 0.5 the four weights are 0.5, 0.125, 0.5 and -0.125, the tangents'
          // still to be multiplied by `dt`.
          const glm::vec4 v =
              (2 * u3 - 3 * u2 + 1) * value(k, 1) + (u3 - 2 * u2 + u) * dt * value(k, 2) +
              (-2 * u3 + 3 * u2) * value(k + 1, 1) + (u3 - u2) * dt * value(k + 1, 0);
          push(t0 + u * dt, v, Interpolation::Linear);
        }
      }
      if (track.keys.size() > GltfModel::kMaxElements) Fail("{} has too many keys", at);
      length = std::max(length, times.back());
      clip.tracks.push_back(std::move(track));
    }
    // A clip whose keys all sit at time 0, or one with no tracks left, still gets a length above
    // 0.
    clip.length = std::max(length, 1e-3f);
    out_.clips_.push_back(std::move(clip));
  }

  // References, so the parsed model, the output and the cache must outlive the reader; FromBytes
  // uses it within a single statement.
  const tinygltf::Model& in_;
  GltfModel& out_;
  AssetCache& cache_;
};

// Climbs from the node to its topmost parent, putting each name in front: "Spine" under "Hips"
// gives "Hips/Spine". The object passed to Build is not part of the path. It ends because
// ReadNodes has refused loops.
std::string GltfModel::PathOf(int index) const {
  std::string path = nodes_[static_cast<size_t>(index)].name;
  for (int p = nodes_[static_cast<size_t>(index)].parent; p >= 0;
       p = nodes_[static_cast<size_t>(p)].parent) {
    path = nodes_[static_cast<size_t>(p)].name + "/" + path;
  }
  return path;
}

// Looks for the file under "models" in the content directory and leaves the parsing to FromBytes.
// On failure it returns null with the reason in `error`. The extension picks the parser and is
// compared with its case, so ".GLB" is refused.
std::shared_ptr<GltfModel> GltfModel::Load(AssetCache& cache, const std::string& name,
                                           std::string& error) {
  const std::filesystem::path file = cache.contentDir() / "models" / name;
  const std::string ext = file.extension().string();
  if (ext != ".glb" && ext != ".gltf") {
    error = "Model '" + file.string() + "': not a .glb or .gltf file";
    return nullptr;
  }
  std::string bytes, problem;
  if (FileReader::Read(file, kMaxFileBytes, bytes, problem) != FileReader::Status::Read) {
    error = "Model '" + file.string() + "': it " + problem;
    return nullptr;
  }
  return FromBytes(cache, name, file.string(),
                   std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()),
                   ext == ".glb", error);
}

// Parses a model already in memory. `name` becomes the prefix of its textures' cache names, while
// `file` appears just in error texts. On failure the result is null and `error` is set.
std::shared_ptr<GltfModel> GltfModel::FromBytes(AssetCache& cache, const std::string& name,
                                                const std::string& file,
                                                std::span<const unsigned char> bytes, bool binary,
                                                std::string& error) {
  // Keeps the first line of the parser's error text, without trailing spaces or carriage returns,
  // so that the message stays on one line.
  auto first = [](const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
  };
  if (bytes.size() > kMaxFileBytes) {
    error = "Model '" + file + "': larger than " + std::to_string(kMaxFileBytes) + " bytes";
    return nullptr;
  }
  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(DecodeImage, nullptr);
  tinygltf::FsCallbacks noFiles{};  // buffers in other files are not read: data: URIs and .glb only
  noFiles.FileExists = [](const std::string&, void*) { return false; };
  noFiles.ExpandFilePath = [](const std::string& path, void*) { return path; };
  noFiles.ReadWholeFile = [](std::vector<unsigned char>*, std::string* err, const std::string& path,
                             void*) {
    *err = "buffer file '" + path + "' is not read";
    return false;
  };
  noFiles.WriteWholeFile = [](std::string*, const std::string&, const std::vector<unsigned char>&,
                              void*) { return false; };
  loader.SetFsCallbacks(noFiles);
  tinygltf::Model in;
  std::string err, warn;
  bool ok = false;
  if (binary) {
    ok = loader.LoadBinaryFromMemory(&in, &err, &warn, bytes.data(),
                                     static_cast<unsigned int>(bytes.size()), "");
  } else {
    ok = loader.LoadASCIIFromString(&in, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                    static_cast<unsigned int>(bytes.size()), "");
  }
  if (!ok) {
    error = "Model '" + file + "': " + (err.empty() ? std::string("cannot be read") : first(err));
    return nullptr;
  }
  auto model = std::make_shared<GltfModel>();
  // Set before reading, because ReadTextures and TextureName build the cache names from it.
  model->name_ = name;
  try {
    GltfReader(in, *model, cache).Read();
  } catch (const GltfError& e) {
    // The partly filled model is released on return, so callers do not get to see it.
    error = "Model '" + file + "': " + e.what;
    return nullptr;
  }
  return model;
}

// Creates one object per node under `root`, then adds the renderers, then hands the clips to an
// Animation on `root`. It makes no index checks of its own, as the reader has made them.
void GltfModel::Build(GameObject& root) const {
  World& world = root.world();
  std::vector<GameObject*> objects(nodes_.size(), nullptr);
  // Parents come before children: make each node after its chain of parents.
  std::function<GameObject*(int)> make = [&](int i) -> GameObject* {
    // A node may already have been made as the parent of an earlier one; the filled entry keeps it
    // from being created twice.
    if (objects[static_cast<size_t>(i)]) return objects[static_cast<size_t>(i)];
    const Node& node = nodes_[static_cast<size_t>(i)];
    // Makes the parent first if need be, which can go up several levels. Nodes without a parent
    // hang directly under `root`.
    Transform* up = node.parent >= 0 ? &make(node.parent)->transform() : &root.transform();
    GameObject& object = world.CreateGameObject(node.name, up);
    object.transform().SetLocalPosition(node.position);
    object.transform().SetLocalRotation(node.rotation);
    object.transform().SetLocalScale(node.scale);
    objects[static_cast<size_t>(i)] = &object;
    return &object;
  };
  for (size_t i = 0; i < nodes_.size(); ++i) make(static_cast<int>(i));
  // A second pass, because a skin's joints can be any nodes, including ones later in the list than
  // the mesh that uses them.
  for (size_t i = 0; i < nodes_.size(); ++i) {
    const Node& node = nodes_[i];
    if (node.mesh < 0) continue;
    const MeshEntry& entry = meshes_[static_cast<size_t>(node.mesh)];
    GameObject& object = *objects[i];
    if (node.skin >= 0) {
      const Skin& skin = skins_[static_cast<size_t>(node.skin)];
      // Kept in the order of the skin's joints, since both the vertices' joint numbers and the
      // inverse bind matrices count by it.
      std::vector<Ref<Transform>> bones;
      for (int joint : skin.joints)
        bones.emplace_back(&objects[static_cast<size_t>(joint)]->transform());
      auto& renderer = object.AddComponent<SkinnedMeshRenderer>();
      renderer.materials = entry.materials;
      renderer.SetSkin(entry.mesh, std::move(bones), skin.inverseBindMatrices);
    } else {
      auto& renderer = object.AddComponent<MeshRenderer>();
      renderer.materials = entry.materials;
      renderer.SetMesh(entry.mesh);
    }
  }
  auto* animation = root.GetComponent<Animation>();
  // An Animation already on the root is reused rather than joined by a second one.
  if (!animation) animation = &root.AddComponent<Animation>();
  animation->SetClips(clips_);
}

}  // namespace rb
