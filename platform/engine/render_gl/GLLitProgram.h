#pragma once
#include <array>
#include <epoxy/gl.h>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/QualityLevel.h"
#include "engine/render/RenderFrame.h"

namespace rb {

class GLShader;
class GLTextureCache;

/// The lit shading (Blinn-Phong sun and point lights, ambient, metallic-roughness highlights,
/// normal maps, shadow map, linear fog) over a vertex stage of the caller's: the static meshes'
/// and the skinned meshes' programs share this fragment stage and its uniforms.
/// The vertex stage outputs vWorld, vNormal and vUv and takes uViewProjection and uUvTransform;
/// it also hands on the object's point lights as flat vLightCount and vLights0..3 (indices into
/// the frame's lights, four an ivec4): from uLightCount and uLights[4] (SetLights) or from its
/// own per-instance data.
class GLLitProgram {
 public:
  /// Most point lights one object can be lit by.
  static constexpr int kMaxPointLights = 16;
  /// Most point lights one frame can have; later ones light nothing (logged once).
  static constexpr int kMaxFrameLights = 64;
  /// Texture units: base colour, shadow map, normal map.
  static constexpr int kShadowUnit = 1;
  static constexpr int kNormalUnit = 2;

  /// Compiles and links with `vertexSource`; logs (naming `name`) and returns null on failure.
  static std::unique_ptr<GLLitProgram> Build(const std::string& name, const char* vertexSource);
  ~GLLitProgram();

  const GLShader& shader() const { return *shader_; }
  /// Makes the program current and sets the frame's camera, lights, shadows and fog.
  void BeginFrame(const RenderFrame& frame, const QualityLevel& level, const glm::mat4& viewProj,
                  bool shadows, const glm::mat4& lightViewProjection, GLuint shadowTexture,
                  int shadowSize);
  /// The point lights that light one object: those that reach its bounding sphere, strongest
  /// first, up to the level's limit, as indices into the frame's lights.
  struct LightSet {
    int count = 0;
    std::array<int, kMaxPointLights> lights{};
  };
  /// The set for a bounding sphere, from the frame given to BeginFrame.
  LightSet PickLights(const glm::vec3& centre, float radius);
  /// Sets the material of the objects drawn next.
  void SetMaterial(const Material& material, bool receiveShadows, GLTextureCache& textures);
  /// Sets the point lights of the objects drawn next, for a vertex stage that reads uLights.
  void SetLights(const LightSet& set);

 private:
  struct Uniforms {
    int viewProjection, color, uvTransform, cameraPosition, ambient, reflection, sunEnabled,
        sunDirection, sunColor, lightCount, lights, pointPositionRange, pointColor, shadowEnabled,
        receiveShadows, lightViewProjection, shadowTexel, shadowNormalOffset, filterRadius,
        fogEnabled, fogColor, fogRange, hasNormalMap, metallic, roughness;
  };
  explicit GLLitProgram(std::unique_ptr<GLShader> shader);

  std::unique_ptr<GLShader> shader_;
  Uniforms u_{};
  const RenderFrame* frame_ = nullptr;
  int lightLimit_ = 0;
  std::vector<const PointLight*> frameLights_;     // the lit ones, in the shader's array order
  std::vector<std::pair<float, int>> candidates_;  // kept from object to object
  bool warnedFrameLights_ = false;
};

}  // namespace rb
