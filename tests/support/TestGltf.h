/*
 * Builds a glTF 2.0 asset in memory from two pieces of state that must grow together: a JSON tree
 * and a byte buffer. Numeric arrays go through one private helper, which appends their bytes and
 * describes them in the JSON. The accessor index it returns is what meshes, skins and animation
 * samplers refer to. Both serialisers work on copies, so one object can be written in either form,
 * repeatedly. The character builder runs in the order mesh, nodes, skin, clips, extra chain
 * joints, because later steps rely on node, joint and clip numbers set by earlier ones.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace rb::test {

/// Writes small glTF files for tests and benchmarks: a JSON document with one binary buffer,
/// as .glb bytes or as .gltf text with the buffer inline. `Character()` is the test character.
class TestGltf {
 public:
  nlohmann::json json = {{"asset", {{"version", "2.0"}}}};
  // Byte offsets stored in the JSON point in here, so data may be appended but not moved or
  // removed.
  std::vector<unsigned char> bin;

  /// Appends `values` as an accessor of `type` ("SCALAR", "VEC3", ...); returns its index.
  int Floats(const std::vector<float>& values, const char* type, int width) {
    // `width` is the number of components per element and must agree with `type`, as nothing
    // checks it: 6 floats as "VEC3" with width 3 give a count of 2.
    return Add(values.data(), values.size() * 4, 5126, type,
               values.size() / static_cast<size_t>(width));
  }
  int Shorts(const std::vector<uint16_t>& values, const char* type, int width) {
    return Add(values.data(), values.size() * 2, 5123, type,
               values.size() / static_cast<size_t>(width));
  }

  /// The .glb file.
  std::string Glb() const {
    std::string text = json.dump();
    while (text.size() % 4) text += ' ';
    // Padding goes into copies, so the buffer's own `byteLength` keeps the unpadded size while the
    // chunk length written below includes up to 3 extra bytes.
    std::vector<unsigned char> data = bin;
    while (data.size() % 4) data.push_back(0);
    std::string out;
    // Copies the value's bytes as they lie in memory, which on a little-endian machine is the
    // order GLB uses.
    auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    u32(0x46546C67);
    u32(2);
    // The total covers the 12-byte file header, an 8-byte header for each of the two chunks, and
    // both padded bodies, so padding has to be finished before this point.
    u32(static_cast<uint32_t>(12 + 8 + text.size() + 8 + data.size()));
    u32(static_cast<uint32_t>(text.size()));
    u32(0x4E4F534A);
    out += text;
    u32(static_cast<uint32_t>(data.size()));
    u32(0x004E4942);
    out.append(reinterpret_cast<const char*>(data.data()), data.size());
    return out;
  }

  /// The .gltf file, its buffer a base64 data URI.
  std::string Gltf() const {
    nlohmann::json doc = json;
    static const char* kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string b64;
    // Three bytes become four characters, and a short last group is filled up with '='. A lone
    // byte 0xFF gives v = 0xFF0000, so indices 63 and 48, and the text "/w==".
    for (size_t i = 0; i < bin.size(); i += 3) {
      uint32_t v = static_cast<uint32_t>(bin[i]) << 16;
      if (i + 1 < bin.size()) v |= static_cast<uint32_t>(bin[i + 1]) << 8;
      if (i + 2 < bin.size()) v |= bin[i + 2];
      b64 += kAlphabet[(v >> 18) & 63];
      b64 += kAlphabet[(v >> 12) & 63];
      b64 += i + 1 < bin.size() ? kAlphabet[(v >> 6) & 63] : '=';
      b64 += i + 2 < bin.size() ? kAlphabet[v & 63] : '=';
    }
    // The URI is set on the copy only; in the .glb form the first buffer has none, because its
    // bytes are the binary chunk.
    doc["buffers"][0]["uri"] = "data:application/octet-stream;base64," + b64;
    return doc.dump();
  }

  /// A column of a body on a skeleton Armature/root/hips/spine/arm, skinned (hips and spine
  /// share the waist) with four clips: "idle" (2 s), "walk_forward" (1 s, the root travels 1.40
  /// forward), "run" (0.8 s, 3.0 forward; its spine swing is a cubic spline) and "wave" (1 s,
  /// the arm only). `chain` more joints hang in a chain under the spine ("chain0/chain1/..."),
  /// in the skin and turned by every clip but the wave, for a skeleton of a game's size.
  static TestGltf Character(int chain = 0) {
    TestGltf g;
    std::vector<float> positions, normals, uvs, weights;
    // `joints` holds positions in the skin's joint list, not node numbers: 0 is root, 1 hips, 2
    // spine, 3 arm.
    std::vector<uint16_t> joints, indices;
    // A tube of `sides` around an axis, `rings` rings from a to b, weighted by `weigh`.
    auto tube = [&](float ax, float ay, float bx, float by, float radius, int rings, auto&& weigh) {
      const int sides = 8;
      // Indices are offset by the vertices already present, so the second tube starts at 104 (13
      // rows of 8). They are 16-bit, which limits the total vertex count.
      const uint16_t first = static_cast<uint16_t>(positions.size() / 3);
      for (int r = 0; r <= rings; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(rings);
        const float cx = ax + (bx - ax) * t, cy = ay + (by - ay) * t;
        for (int s = 0; s < sides; ++s) {
          const float a = 6.2831853f * static_cast<float>(s) / sides;
          // The axis must run along Y or along X; an exact comparison is enough because callers
          // pass the same literal for both ends.
          const bool vertical = ax == bx;
          // Both tubes turn the same way round their axis, so their triangles face outward.
          const float nx = vertical ? std::cos(a) : 0, ny = vertical ? 0 : std::sin(a);
          const float nz = vertical ? std::sin(a) : std::cos(a);
          positions.insert(positions.end(), {cx + nx * radius, cy + ny * radius, nz * radius});
          normals.insert(normals.end(), {nx, ny, nz});
          uvs.insert(uvs.end(), {static_cast<float>(s) / sides, t});
          uint16_t j[4];
          float w[4];
          weigh(cx, cy, j, w);
          joints.insert(joints.end(), j, j + 4);
          weights.insert(weights.end(), w, w + 4);
        }
      }
      for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < sides; ++s) {
          const uint16_t a = static_cast<uint16_t>(first + r * sides + s);
          // The modulo closes the ring: after side 7 comes side 0 again.
          const uint16_t b = static_cast<uint16_t>(first + r * sides + (s + 1) % sides);
          const uint16_t c = static_cast<uint16_t>(a + sides), d = static_cast<uint16_t>(b + sides);
          // Two triangles per quad, wound counter-clockwise seen from outside as long as the tube
          // runs towards +Y or +X. Swapping its ends would turn the faces inward.
          indices.insert(indices.end(), {a, c, b, b, c, d});
        }
      }
    };
    tube(0, 0.3f, 0, 1.9f, 0.25f, 12, [](float, float y, uint16_t* j, float* w) {
      // Fully hips up to y = 1.0, fully spine from 1.5, and a linear mix between. The ring at y =
      // 1.1 gets s = 0.2, so weights 0.8 and 0.2, which sum to 1.
      const float s = std::clamp((y - 1.0f) / 0.5f, 0.0f, 1.0f);
      j[0] = 1, j[1] = 2, j[2] = 0, j[3] = 0;
      w[0] = 1 - s, w[1] = s, w[2] = 0, w[3] = 0;
    });
    tube(0.25f, 1.7f, 0.9f, 1.7f, 0.08f, 4, [](float, float, uint16_t* j, float* w) {
      j[0] = 3, j[1] = 0, j[2] = 0, j[3] = 0;
      w[0] = 1, w[1] = 0, w[2] = 0, w[3] = 0;
    });
    const int pos = g.Floats(positions, "VEC3", 3);
    // These bounds are typed in, not measured, so changing the tubes' size or place means changing
    // them too.
    g.json["accessors"][pos]["min"] = {-0.9, 0.2, -0.25};
    g.json["accessors"][pos]["max"] = {0.9, 1.9, 0.25};
    const int nor = g.Floats(normals, "VEC3", 3);
    const int uv = g.Floats(uvs, "VEC2", 2);
    const int jnt = g.Shorts(joints, "VEC4", 4);
    const int wgt = g.Floats(weights, "VEC4", 4);
    const int idx = g.Shorts(indices, "SCALAR", 1);
    g.json["meshes"] = {{{"name", "Body"},
                         {"primitives",
                          {{{"attributes",
                             {{"POSITION", pos},
                              {"NORMAL", nor},
                              {"TEXCOORD_0", uv},
                              {"JOINTS_0", jnt},
                              {"WEIGHTS_0", wgt}}},
                            {"indices", idx},
                            {"material", 0}}}}}};
    g.json["materials"] = {{{"name", "skin"},
                            {"pbrMetallicRoughness",
                             {{"baseColorFactor", {0.85, 0.55, 0.35, 1.0}},
                              {"metallicFactor", 0.0},
                              {"roughnessFactor", 0.6}}}}};
    // Bind pose: root at the feet, hips 1 up, spine 0.5 above, arm at the shoulder.
    g.json["nodes"] = {{{"name", "Armature"}, {"children", {1}}},
                       {{"name", "root"}, {"children", {2}}},
                       {{"name", "hips"}, {"translation", {0, 1.0, 0}}, {"children", {3}}},
                       {{"name", "spine"}, {"translation", {0, 0.5, 0}}, {"children", {4}}},
                       {{"name", "arm"}, {"translation", {0.25, 0.2, 0}}},
                       {{"name", "Body"}, {"mesh", 0}, {"skin", 0}}};
    // Body is a scene root beside Armature, not a child of it; its vertices follow the joints
    // through the skin.
    g.json["scenes"] = {{{"nodes", {0, 5}}}};
    g.json["scene"] = 0;
    std::vector<float> ibm;
    // Matrices are column-major, with the translation in elements 12 to 14. The bind pose has no
    // rotation, so each inverse is just the negated world position: the spine's is -(1.0 + 0.5).
    // Their order must match the skin's joint list.
    for (float y : {0.0f, 1.0f, 1.5f}) {
      const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -y, 0, 1};
      ibm.insert(ibm.end(), m, m + 16);
    }
    const float arm[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -0.25f, -1.7f, 0, 1};
    ibm.insert(ibm.end(), arm, arm + 16);
    g.json["skins"] = {
        {{"joints", {1, 2, 3, 4}}, {"inverseBindMatrices", g.Floats(ibm, "MAT4", 16)}}};
    auto zRotation = [](float degrees) {
      // A quaternion (x, y, z, w) uses half the angle, hence 360 rather than 180: 60 degrees gives
      // (0, 0, 0.5, 0.866).
      const float h = degrees * 3.14159265f / 360.0f;
      return std::vector<float>{0, 0, std::sin(h), std::cos(h)};
    };
    // Each call appends a new accessor, so times shared by several samplers are kept in a
    // variable.
    auto keys = [&](std::vector<float> times) { return g.Floats(times, "SCALAR", 1); };
    auto join = [](std::initializer_list<std::vector<float>> parts) {
      std::vector<float> out;
      for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
      return out;
    };
    nlohmann::json animations = nlohmann::json::array();
    auto clip = [&](const char* name, nlohmann::json samplers, nlohmann::json channels) {
      animations.push_back({{"name", name}, {"samplers", samplers}, {"channels", channels}});
    };
    const int t2 = keys({0, 1, 2});
    clip("idle",
         {{{"input", t2},
           {"output", g.Floats(join({zRotation(0), zRotation(4), zRotation(0)}), "VEC4", 4)}}},
         {{{"sampler", 0}, {"target", {{"node", 3}, {"path", "rotation"}}}}});
    const int t1 = keys({0, 0.5f, 1});
    // The root moves along +Z at a steady rate, 0.70 after half a second. Sampler 1 must remain
    // the spine's, because the chain joints reuse it by number.
    clip("walk_forward",
         {{{"input", keys({0, 1})}, {"output", g.Floats({0, 0, 0, 0, 0, 1.40f}, "VEC3", 3)}},
          {{"input", t1},
           {"output", g.Floats(join({zRotation(-10), zRotation(10), zRotation(-10)}), "VEC4", 4)}},
          {{"input", t1},
           {"output", g.Floats(join({zRotation(-40), zRotation(40), zRotation(-40)}), "VEC4", 4)}}},
         {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "translation"}}}},
          {{"sampler", 1}, {"target", {{"node", 3}, {"path", "rotation"}}}},
          {{"sampler", 2}, {"target", {{"node", 4}, {"path", "rotation"}}}}});
    // Cubic spline: (in-tangent, value, out-tangent) a key.
    const std::vector<float> zero{0, 0, 0, 0};
    // Three keys need nine output values, so the output accessor's count is three times the
    // input's. With zero tangents the curve eases between keys: a quarter of the way in time
    // covers 0.15625 of the change, not 0.25.
    clip("run",
         {{{"input", keys({0, 0.8f})}, {"output", g.Floats({0, 0, 0, 0, 0, 3.0f}, "VEC3", 3)}},
          {{"input", keys({0, 0.4f, 0.8f})},
           {"interpolation", "CUBICSPLINE"},
           {"output", g.Floats(join({zero, zRotation(-20), zero, zero, zRotation(20), zero, zero,
                                     zRotation(-20), zero}),
                               "VEC4", 4)}}},
         {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "translation"}}}},
          {{"sampler", 1}, {"target", {{"node", 3}, {"path", "rotation"}}}}});
    clip("wave",
         {{{"input", t1},
           {"output", g.Floats(join({zRotation(60), zRotation(100), zRotation(60)}), "VEC4", 4)}}},
         {{{"sampler", 0}, {"target", {{"node", 4}, {"path", "rotation"}}}}});
    // The first chain node is number 6 and hangs under the spine, node 3; each later one hangs
    // under the node before it. Node and joint are appended together, so joint order follows chain
    // order.
    for (int k = 0; k < chain; ++k) {
      const int node = static_cast<int>(g.json["nodes"].size());
      g.json["nodes"].push_back(
          {{"name", "chain" + std::to_string(k)}, {"translation", {0, 0.05, 0}}});
      g.json["nodes"][k == 0 ? 3 : node - 1]["children"].push_back(node);
      g.json["skins"][0]["joints"].push_back(node);
      // Every clip but the wave turns the chain with its spine's sampler.
      for (int a = 0; a < 3; ++a) {
        // Relies on the order in which clips were added: 0 idle, 1 walk, 2 run. The idle clip has
        // a single sampler, so its spine rotation is number 0 there and 1 in the other two.
        animations[static_cast<size_t>(a)]["channels"].push_back(
            {{"sampler", a == 0 ? 0 : 1}, {"target", {{"node", node}, {"path", "rotation"}}}});
      }
    }
    // A skin needs one inverse bind matrix per joint, so the longer list replaces the four-matrix
    // one; a chain of 2 gives 6.
    if (chain > 0) {
      std::vector<float> all = ibm;
      for (int k = 0; k < chain; ++k) {
        // World height of the joint: the spine's 1.5 plus 0.05 for each link, so 1.55 and then
        // 1.60. It must stay in step with the nodes' translation above.
        const float y = 1.5f + 0.05f * static_cast<float>(k + 1);
        const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -y, 0, 1};
        all.insert(all.end(), m, m + 16);
      }
      g.json["skins"][0]["inverseBindMatrices"] = g.Floats(all, "MAT4", 16);
    }
    // Stored last because the chain loop still edits the local array, and this assignment copies
    // it.
    g.json["animations"] = animations;
    return g;
  }

 private:
  // Pads to a multiple of 4 first, so both floats and 16-bit values start aligned: after 6 bytes
  // of shorts the next data begins at offset 8. The view's length leaves the padding out.
  int Add(const void* data, size_t bytes, int componentType, const char* type, size_t count) {
    while (bin.size() % 4) bin.push_back(0);
    const size_t offset = bin.size();
    bin.insert(bin.end(), static_cast<const unsigned char*>(data),
               static_cast<const unsigned char*>(data) + bytes);
    json["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}});
    json["accessors"].push_back({{"bufferView", json["bufferViews"].size() - 1},
                                 {"componentType", componentType},
                                 {"count", count},
                                 {"type", type}});
    // Replaced on each call so that the one buffer's length always matches `bin`; anything else
    // put on that entry is lost at the next call.
    json["buffers"] = {{{"byteLength", bin.size()}}};
    return static_cast<int>(json["accessors"].size() - 1);
  }
};

}  // namespace rb::test
