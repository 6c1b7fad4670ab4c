/*
 * Converts between a material's JSON object and a MeshMaterial, and gives a short text form. Each
 * key is handed to the codec for its field's type, and any failure leaves with the key's name in
 * front.
 */
#include "engine/render/MeshMaterial.h"

namespace rb {

void FieldCodec<MeshMaterial>::Read(MeshMaterial& out, const nlohmann::json& v, LoadContext& ctx) {
  if (!v.is_object()) throw FieldError("wrong type (expected a material object)");
  // Parsing fills a fresh material, so omitted keys get the struct's defaults instead of keeping
  // what `out` held, and a throw midway leaves `out` untouched.
  MeshMaterial m;
  for (const auto& [key, value] : v.items()) {
    try {
      if (key == "color") {
        FieldCodec<Color>::Read(m.color, value, ctx);
      } else if (key == "texture") {
        FieldCodec<std::string>::Read(m.texture, value, ctx);
      } else if (key == "textureOffset") {
        FieldCodec<Vector2>::Read(m.textureOffset, value, ctx);
      } else if (key == "textureScale") {
        FieldCodec<Vector2>::Read(m.textureScale, value, ctx);
      } else if (key == "normalMap") {
        FieldCodec<std::string>::Read(m.normalMap, value, ctx);
      } else if (key == "metallic" || key == "roughness") {
        float& factor = key == "metallic" ? m.metallic : m.roughness;
        FieldCodec<float>::Read(factor, value, ctx);
        // The negated range test also rejects NaN, which fails both comparisons; 0 and 1
        // themselves pass.
        if (!(factor >= 0 && factor <= 1)) throw FieldError("must be between 0 and 1");
      } else {
        throw FieldError(
            "unknown material key (expected color, texture, textureOffset, textureScale, "
            "normalMap, metallic or roughness)");
      }
    } catch (const FieldError& e) {
      throw FieldError("'" + key + "': " + e.what());
    }
  }
  out = std::move(m);
}

std::string FieldCodec<MeshMaterial>::Text(const MeshMaterial& m) {
  return "{color " + FieldCodec<Color>::Text(m.color) + ", texture " +
         (m.texture.empty() ? std::string("none") : m.texture) + ", offset " +
         FieldCodec<Vector2>::Text(m.textureOffset) + ", scale " +
         FieldCodec<Vector2>::Text(m.textureScale) + "}";
}

}  // namespace rb
