#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/MathTypes.h"

#include "engine/assets/FieldCodec.h"

namespace rb {

/// The look of one sub-mesh of a MeshRenderer, as written in a scene file. Each renderer holds its
/// own copies, so editing one object's material never changes another object.
struct MeshMaterial {
  Color color{1, 1, 1, 1};      ///< multiplies the texture
  std::string texture;          ///< texture name (see TextureLibrary); empty draws plain colour
  Vector2 textureOffset{0, 0};  ///< added to the scaled uv
  Vector2 textureScale{1, 1};   ///< multiplies the mesh uv (tiling)
  std::string normalMap;        ///< tangent-space normal texture name; empty for none
  float metallic = 0;           ///< 0..1, see Material
  float roughness = 0.5f;       ///< 0..1, see Material
};

/// A material is a JSON object with any of "color", "texture", "textureOffset", "textureScale",
/// "normalMap", "metallic", "roughness".
template <>
struct FieldCodec<MeshMaterial> {
  /// Reads the object; an unknown key or a wrong value type is a FieldError.
  static void Read(MeshMaterial& out, const nlohmann::json& v, LoadContext& ctx);
  /// The material as "{color (..), texture NAME, offset (..), scale (..)}".
  static std::string Text(const MeshMaterial& m);
};

}  // namespace rb
