/*
 * Runs one lit shading program: Build joins the fragment stage below to the caller's vertex stage,
 * and the constructor looks up the uniforms once. BeginFrame comes first in a frame, since it
 * makes the program current, loads the camera, sun, shadow and fog values and fills frameLights_.
 * PickLights then chooses an object's lights as indices into that list, while SetMaterial and
 * SetLights write the values for the draws that follow. The list holds pointers into the frame, so
 * the frame's lights must stay in place until the last PickLights call.
 */
#include "engine/render_gl/GLLitProgram.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"

#include "engine/render_gl/GLShader.h"
#include "engine/render_gl/GLTextureCache.h"

namespace rb {
namespace {

// Preceded by the version line, kMaxPointLights and kMaxFrameLights (see FragmentSource).
const char* kLitFragmentBody = R"(
const float kSpecular = 0.5;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform sampler2D uNormalMap;
uniform bool uHasNormalMap;
uniform float uMetallic;
uniform float uRoughness;
uniform vec3 uCameraPosition;
uniform vec3 uAmbient;
uniform float uReflection;
uniform bool uSunEnabled;
uniform vec3 uSunDirection;  // towards the light
uniform vec3 uSunColor;      // colour x intensity
// The frame's point lights; each object's own (strongest first) come from its vertex stage.
uniform vec4 uPointPositionRange[kMaxFrameLights];
uniform vec3 uPointColor[kMaxFrameLights];
flat in int vLightCount;
flat in ivec4 vLights0;
flat in ivec4 vLights1;
flat in ivec4 vLights2;
flat in ivec4 vLights3;
uniform bool uShadowEnabled;
uniform bool uReceiveShadows;
uniform mat4 uLightViewProjection;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform float uShadowNormalOffset;
uniform int uFilterRadius;
uniform bool uFogEnabled;
uniform vec3 uFogColor;
uniform vec2 uFogRange;  // start, 1 / (end - start)
out vec4 fragColor;

float SunShadow(vec3 n) {
  if (!uShadowEnabled || !uReceiveShadows) return 1.0;
  vec4 p = uLightViewProjection * vec4(vWorld + n * uShadowNormalOffset, 1.0);
  vec3 c = p.xyz / p.w * 0.5 + 0.5;
  if (c.x < 0.0 || c.x > 1.0 || c.y < 0.0 || c.y > 1.0 || c.z > 1.0) return 1.0;
  float lit = 0.0;
  for (int y = -uFilterRadius; y <= uFilterRadius; ++y) {
    for (int x = -uFilterRadius; x <= uFilterRadius; ++x) {
      lit += texture(uShadowMap, vec3(c.xy + vec2(x, y) * uShadowTexel, c.z));
    }
  }
  float taps = float((2 * uFilterRadius + 1) * (2 * uFilterRadius + 1));
  return lit / taps;
}

// The normal map's normal in the frame of the surface's position and uv derivatives, so the
// mesh needs no tangents.
vec3 MappedNormal(vec3 n) {
  vec3 dp1 = dFdx(vWorld);
  vec3 dp2 = dFdy(vWorld);
  vec2 duv1 = dFdx(vUv);
  vec2 duv2 = dFdy(vUv);
  vec3 dp2perp = cross(dp2, n);
  vec3 dp1perp = cross(n, dp1);
  vec3 t = dp2perp * duv1.x + dp1perp * duv2.x;
  vec3 b = dp2perp * duv1.y + dp1perp * duv2.y;
  float len = max(dot(t, t), dot(b, b));
  if (len < 1e-20) return n;
  float inv = inversesqrt(len);
  vec3 m = texture(uNormalMap, vUv).xyz * 2.0 - 1.0;
  return normalize(mat3(t * inv, b * inv, n) * m);
}

void AddLight(vec3 n, vec3 v, vec3 l, vec3 radiance, float shininess, inout vec3 diffuse,
              inout vec3 specular) {
  float nl = dot(n, l);
  if (nl <= 0.0) return;
  diffuse += radiance * nl;
  specular += radiance * pow(max(dot(n, normalize(l + v)), 0.0), shininess);
}

void main() {
  vec4 albedo = uColor * texture(uTexture, vUv);
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  if (uHasNormalMap) n = MappedNormal(n);
  // Roughness 0.5 gives the shininess of 32 every plain material has.
  float shininess = exp2(10.0 * (1.0 - clamp(uRoughness, 0.0, 1.0)));
  vec3 v = normalize(uCameraPosition - vWorld);
  vec3 diffuse = uAmbient;
  vec3 specular = vec3(0.0);
  if (uSunEnabled) {
    AddLight(n, v, uSunDirection, uSunColor * SunShadow(n), shininess, diffuse, specular);
  }
  for (int i = 0; i < vLightCount; ++i) {
    ivec4 group = i < 4 ? vLights0 : i < 8 ? vLights1 : i < 12 ? vLights2 : vLights3;
    int light = group[i & 3];
    vec3 d = uPointPositionRange[light].xyz - vWorld;
    float dist = length(d);
    float x = dist / uPointPositionRange[light].w;
    float fade = clamp(1.0 - x * x, 0.0, 1.0);
    if (fade > 0.0) {
      AddLight(n, v, d / max(dist, 1e-4), uPointColor[light] * fade * fade, shininess, diffuse,
               specular);
    }
  }
  // Metal has no diffuse of its own and a highlight of its colour.
  vec3 highlight = mix(vec3(kSpecular), albedo.rgb, uMetallic);
  vec3 color = albedo.rgb * diffuse * (1.0 - uMetallic) + specular * highlight * uReflection;
  if (uFogEnabled) {
    float fog = clamp((length(uCameraPosition - vWorld) - uFogRange.x) * uFogRange.y, 0.0, 1.0);
    color = mix(color, uFogColor, fog);
  }
  fragColor = vec4(color, 1.0);
}
)";

// Writes the C++ limits into the GLSL text, so the shader's array sizes cannot drift from those
// BeginFrame fills. The version line has to lead, as GLSL allows only blanks and comments before
// it.
std::string FragmentSource() {
  return "#version 330 core\nconst int kMaxPointLights = " +
         std::to_string(GLLitProgram::kMaxPointLights) +
         ";\nconst int kMaxFrameLights = " + std::to_string(GLLitProgram::kMaxFrameLights) + ";\n" +
         kLitFragmentBody;
}

}  // namespace

// A failed build ends here as null, so an existing GLLitProgram has a shader_ to use. The
// constructor is private, which rules out make_unique.
std::unique_ptr<GLLitProgram> GLLitProgram::Build(const std::string& name,
                                                  const char* vertexSource) {
  auto shader = GLShader::Build(name, vertexSource, FragmentSource().c_str());
  if (!shader) return nullptr;
  return std::unique_ptr<GLLitProgram>(new GLLitProgram(std::move(shader)));
}

GLLitProgram::GLLitProgram(std::unique_ptr<GLShader> shader) : shader_(std::move(shader)) {
  const GLShader& s = *shader_;
  // Filled by position, so this list must keep the order in which Uniforms declares its fields.
  // They are all ints, so two swapped names would still compile and send values to the wrong
  // uniform.
  u_ = {s.Uniform("uViewProjection"), s.Uniform("uColor"),
        s.Uniform("uUvTransform"),    s.Uniform("uCameraPosition"),
        s.Uniform("uAmbient"),        s.Uniform("uReflection"),
        s.Uniform("uSunEnabled"),     s.Uniform("uSunDirection"),
        s.Uniform("uSunColor"),       s.Uniform("uLightCount"),
        s.Uniform("uLights[0]"),      s.Uniform("uPointPositionRange[0]"),
        s.Uniform("uPointColor[0]"),  s.Uniform("uShadowEnabled"),
        s.Uniform("uReceiveShadows"), s.Uniform("uLightViewProjection"),
        s.Uniform("uShadowTexel"),    s.Uniform("uShadowNormalOffset"),
        s.Uniform("uFilterRadius"),   s.Uniform("uFogEnabled"),
        s.Uniform("uFogColor"),       s.Uniform("uFogRange"),
        s.Uniform("uHasNormalMap"),   s.Uniform("uMetallic"),
        s.Uniform("uRoughness")};
  // glUniform calls write to the current program, hence Use first. Sampler units are stored in the
  // program and need setting once; uShadowMap must not share a unit with the others, because
  // samplers of different types on one unit make a draw fail.
  s.Use();
  glUniform1i(s.Uniform("uTexture"), 0);
  glUniform1i(s.Uniform("uShadowMap"), kShadowUnit);
  glUniform1i(s.Uniform("uNormalMap"), kNormalUnit);
  candidates_.reserve(kMaxFrameLights);
  frameLights_.reserve(kMaxFrameLights);
}

// Defined here because the header only forward-declares GLShader, and unique_ptr needs the
// complete type to delete it.
GLLitProgram::~GLLitProgram() = default;

void GLLitProgram::BeginFrame(const RenderFrame& frame, const QualityLevel& level,
                              const glm::mat4& viewProj, bool shadows,
                              const glm::mat4& lightViewProjection, GLuint shadowTexture,
                              int shadowSize) {
  shader_->Use();
  frame_ = &frame;
  // Kept within the size of LightSet::lights; a negative setting counts as no point lights.
  lightLimit_ = std::clamp(level.pointLightLimit, 0, kMaxPointLights);
  frameLights_.clear();
  for (const PointLight& light : frame.pointLights) {
    // Dropping lights without range also keeps the divisions by range, in PickLights and in the
    // shader, away from zero.
    if (!light.enabled || light.range <= 0.0f || light.intensity <= 0.0f) continue;
    // The first 64 usable lights in frame order are kept, whatever their strength. The flag lives
    // as long as the program object, so the message does not repeat each frame.
    if (frameLights_.size() == kMaxFrameLights) {
      if (!warnedFrameLights_) {
        Log::Error("GLLitProgram: more than " + std::to_string(kMaxFrameLights) +
                   " point lights in a frame; the later ones light nothing");
        warnedFrameLights_ = true;
      }
      break;
    }
    // A light's position in this list is its index in the uniform arrays, and PickLights hands out
    // that same index.
    frameLights_.push_back(&light);
  }
  // With no lights the arrays keep their old contents, which is harmless because PickLights then
  // returns a count of zero.
  if (!frameLights_.empty()) {
    glm::vec4 positionRange[kMaxFrameLights];
    glm::vec3 colors[kMaxFrameLights];
    for (size_t i = 0; i < frameLights_.size(); ++i) {
      // Range travels in w and intensity is multiplied into the colour: (1, 0.5, 0) at intensity 4
      // is sent as (4, 2, 0).
      positionRange[i] = glm::vec4(frameLights_[i]->position, frameLights_[i]->range);
      colors[i] = frameLights_[i]->color * frameLights_[i]->intensity;
    }
    const auto count = static_cast<GLsizei>(frameLights_.size());
    glUniform4fv(u_.pointPositionRange, count, glm::value_ptr(positionRange[0]));
    glUniform3fv(u_.pointColor, count, glm::value_ptr(colors[0]));
  }
  glUniformMatrix4fv(u_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform3fv(u_.cameraPosition, 1, glm::value_ptr(frame.camera.position));
  const glm::vec3 ambient = frame.ambientColor * std::max(frame.ambientIntensity, 0.0f);
  glUniform3fv(u_.ambient, 1, glm::value_ptr(ambient));
  glUniform1f(u_.reflection, std::max(frame.reflectionIntensity, 0.0f));
  const DirectionalLight& sun = frame.directionalLight;
  const bool sunOn = sun.enabled && sun.intensity > 0.0f;
  glUniform1i(u_.sunEnabled, sunOn ? 1 : 0);
  // The frame gives the way the light travels and the shader wants the way towards it, hence the
  // minus. Normalizing a zero vector would give NaN, so a direction of almost no length becomes a
  // light from +Y.
  const glm::vec3 toSun = glm::length(sun.direction) > 1e-6f ? -glm::normalize(sun.direction)
                                                             : glm::vec3(0.0f, 1.0f, 0.0f);
  glUniform3fv(u_.sunDirection, 1, glm::value_ptr(toSun));
  const glm::vec3 sunColor = sun.color * sun.intensity;
  glUniform3fv(u_.sunColor, 1, glm::value_ptr(sunColor));
  glUniform1i(u_.shadowEnabled, shadows ? 1 : 0);
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadowTexture);
  // Back to unit 0, because SetMaterial binds the base texture to whichever unit is active.
  glActiveTexture(GL_TEXTURE0);
  // While shadows are off these keep old values, which SunShadow does not reach because it returns
  // 1.0 first.
  if (shadows) {
    glUniformMatrix4fv(u_.lightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    glUniform1f(u_.shadowTexel, 1.0f / static_cast<float>(shadowSize));
    // One shadow texel in world units: the orthographic scale is the length of the first row.
    const glm::vec3 row(lightViewProjection[0][0], lightViewProjection[1][0],
                        lightViewProjection[2][0]);
    // The clip range is 2 wide, so 2 / length is the world width of the map. For a width of 40 the
    // length is 0.05, and at size 2048 a texel is about 0.0195 units; the offset along the normal
    // is one and a half texels, about 0.029.
    glUniform1f(u_.shadowNormalOffset, 2.0f / (glm::length(row) * shadowSize) * 1.5f);
    // The shader takes (2r + 1) squared samples, so radius 0 to 3 means 1, 9, 25 or 49 per
    // fragment.
    glUniform1i(u_.filterRadius, std::clamp(level.shadowFilterRadius, 0, 3));
  }
  const LinearFog& fog = frame.fog;
  glUniform1i(u_.fogEnabled, fog.enabled ? 1 : 0);
  glUniform3fv(u_.fogColor, 1, glm::value_ptr(fog.color));
  // Sent as a reciprocal so the shader only multiplies: start 20 and end 100 give 0.0125, and a
  // point 60 away gets fog 0.5. The floor avoids dividing by zero when end is not beyond start.
  glUniform2f(u_.fogRange, fog.start, 1.0f / std::max(fog.end - fog.start, 1e-4f));
}

// Relies on BeginFrame having left this program current and texture unit 0 active.
void GLLitProgram::SetMaterial(const Material& m, bool receiveShadows, GLTextureCache& textures) {
  glUniform4fv(u_.color, 1, glm::value_ptr(m.color));
  glUniform4f(u_.uvTransform, m.textureScale.x, m.textureScale.y, m.textureOffset.x,
              m.textureOffset.y);
  // The shader does not clamp metallic itself, and a value outside 0 to 1 would push its mix past
  // both ends.
  glUniform1f(u_.metallic, std::clamp(m.metallic, 0.0f, 1.0f));
  glUniform1f(u_.roughness, std::clamp(m.roughness, 0.0f, 1.0f));
  glUniform1i(u_.hasNormalMap, m.normalMap ? 1 : 0);
  if (m.normalMap) {
    glActiveTexture(GL_TEXTURE0 + kNormalUnit);
    glBindTexture(GL_TEXTURE_2D, textures.Get(m.normalMap));
    glActiveTexture(GL_TEXTURE0);
  }
  glBindTexture(GL_TEXTURE_2D, textures.Get(m.texture));
  glUniform1i(u_.receiveShadows, receiveShadows ? 1 : 0);
}

GLLitProgram::LightSet GLLitProgram::PickLights(const glm::vec3& centre, float radius) {
  LightSet set;
  if (lightLimit_ <= 0) return set;
  candidates_.clear();
  for (size_t i = 0; i < frameLights_.size(); ++i) {
    const PointLight& light = *frameLights_[i];
    // Distance from the light to the sphere's surface, zero when the light is inside it. This is
    // the closest the object can be, so no light that reaches the sphere is missed.
    const float gap = std::max(glm::length(light.position - centre) - radius, 0.0f);
    if (gap >= light.range) continue;
    const float x = gap / light.range;
    // Strength at that nearest point, ignoring colour. Intensity 2 and range 10, 8 units from the
    // centre of a sphere of radius 3, gives gap 5, x 0.5 and strength 1.5.
    candidates_.emplace_back(light.intensity * (1.0f - x * x), static_cast<int>(i));
  }
  set.count = std::min(lightLimit_, static_cast<int>(candidates_.size()));
  // Only the first set.count places need sorting; the weaker lights behind them are dropped.
  // Lights of equal strength come in no fixed order.
  std::partial_sort(candidates_.begin(), candidates_.begin() + set.count, candidates_.end(),
                    [](const auto& a, const auto& b) { return a.first > b.first; });
  for (int i = 0; i < set.count; ++i) {
    set.lights[static_cast<size_t>(i)] = candidates_[static_cast<size_t>(i)].second;
  }
  return set;
}

void GLLitProgram::SetLights(const LightSet& set) {
  glUniform1i(u_.lightCount, set.count);
  // The count here is in ivec4s, so 16 ints go up as 4 vectors. Slots past set.count hold 0 and
  // are not read by the fragment loop.
  glUniform4iv(u_.lights, kMaxPointLights / 4, set.lights.data());
}

}  // namespace rb
