/*
 * Draws a frame through a chain of offscreen targets: shadow depth, the lit scene with particles
 * and debug lines, a resolve when multisampled, then a scaled copy into the letterboxed final
 * image, where the UI goes on top before the window gets its copy. Create returns null unless all
 * shaders and passes were built. Render runs the private steps in a fixed order, because the
 * shadow matrix feeds DrawItems and the blended passes test against the depth it writes. ReadFrame
 * and WriteScreenshot use the final image left by the last drawn frame.
 */
#include "engine/render_gl/GLRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <limits>
#include <stb_image_write.h>
#include <vector>

#include "engine/core/Log.h"

#include "engine/render/Viewport.h"
#include "engine/render_gl/GLDebugLinePass.h"
#include "engine/render_gl/GLMeshCache.h"
#include "engine/render_gl/GLParticlePass.h"
#include "engine/render_gl/GLRenderTarget.h"
#include "engine/render_gl/GLShader.h"
#include "engine/render_gl/GLShadowMap.h"
#include "engine/render_gl/GLTextCache.h"
#include "engine/render_gl/GLTextureCache.h"
#include "engine/render_gl/GLUiPass.h"

namespace rb {
namespace {

// The normal is left unnormalised, since interpolation would change its length anyway and the
// fragment shader normalises it. Texture coordinates are scaled before they are offset: with scale
// 2 and offset 0.5, u = 0.25 becomes 1.0.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;  // scale xy, offset zw
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  gl_Position = uViewProjection * world;
}
)";

// Preceded by the version line and kMaxPointLights (see LitFragmentSource).
const char* kLitFragmentBody = R"(
const float kShininess = 32.0;
const float kSpecular = 0.5;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uCameraPosition;
uniform vec3 uAmbient;
uniform float uReflection;
uniform bool uSunEnabled;
uniform vec3 uSunDirection;  // towards the light
uniform vec3 uSunColor;      // colour x intensity
uniform int uPointCount;
uniform vec4 uPointPositionRange[kMaxPointLights];
uniform vec3 uPointColor[kMaxPointLights];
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

void AddLight(vec3 n, vec3 v, vec3 l, vec3 radiance, inout vec3 diffuse, inout vec3 specular) {
  float nl = dot(n, l);
  if (nl <= 0.0) return;
  diffuse += radiance * nl;
  specular += radiance * pow(max(dot(n, normalize(l + v)), 0.0), kShininess);
}

void main() {
  vec4 albedo = uColor * texture(uTexture, vUv);
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 v = normalize(uCameraPosition - vWorld);
  vec3 diffuse = uAmbient;
  vec3 specular = vec3(0.0);
  if (uSunEnabled) AddLight(n, v, uSunDirection, uSunColor * SunShadow(n), diffuse, specular);
  for (int i = 0; i < uPointCount; ++i) {
    vec3 d = uPointPositionRange[i].xyz - vWorld;
    float dist = length(d);
    float x = dist / uPointPositionRange[i].w;
    float fade = clamp(1.0 - x * x, 0.0, 1.0);
    if (fade > 0.0) AddLight(n, v, d / max(dist, 1e-4), uPointColor[i] * fade * fade, diffuse, specular);
  }
  vec3 color = albedo.rgb * diffuse + specular * (kSpecular * uReflection);
  if (uFogEnabled) {
    float fog = clamp((length(uCameraPosition - vWorld) - uFogRange.x) * uFogRange.y, 0.0, 1.0);
    color = mix(color, uFogColor, fog);
  }
  fragColor = vec4(color, 1.0);
}
)";

// Reads only attribute 0, so the pass can use the same vertex arrays as the lit shader.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0); }
)";

// No colour is written; the rasteriser stores the depth by itself.
const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

std::string LitFragmentSource() {
  // GLSL wants the version line first, so the constant goes between it and the body. Generating it
  // from kMaxPointLights keeps the shader's arrays the same size as those in DrawItems.
  return "#version 330 core\nconst int kMaxPointLights = " +
         std::to_string(GLRenderer::kMaxPointLights) + ";\n" + kLitFragmentBody;
}

// World-space bounding sphere of a mesh placed by `model`.
void WorldSphere(const Mesh& mesh, const glm::mat4& model, glm::vec3& centre, float& radius) {
  const glm::vec3 localCentre = (mesh.BoundsMin() + mesh.BoundsMax()) * 0.5f;
  // Half the box diagonal: a box from -1 to 1 on each axis gives about 1.73.
  const float localRadius = glm::length(mesh.BoundsMax() - localCentre);
  centre = glm::vec3(model * glm::vec4(localCentre, 1.0f));
  // The longest column is the largest axis scale. Scales 2, 1 and 3 turn radius 1.73 into about
  // 5.2, which is loose on the other axes but still encloses the mesh.
  const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                glm::length(glm::vec3(model[2]))});
  radius = localRadius * scale;
}

}  // namespace

std::unique_ptr<GLRenderer> GLRenderer::Create(glm::ivec2 drawableSize,
                                               const std::string& fontPath) {
  // Everything is attempted before the check below, so one run can report several failing shaders.
  auto lit = GLShader::Build("lit", kLitVertex, LitFragmentSource().c_str());
  auto depth = GLShader::Build("shadow depth", kDepthVertex, kDepthFragment);
  auto particles = GLParticlePass::Create();
  auto ui = GLUiPass::Create();
  auto lines = GLDebugLinePass::Create();
  if (!lit || !depth || !particles || !ui || !lines) {
    Log::Error("gl", "shaders failed to build; nothing can be drawn");
    return nullptr;
  }
  return std::unique_ptr<GLRenderer>(new GLRenderer(drawableSize, fontPath, std::move(lit),
                                                    std::move(depth), std::move(particles),
                                                    std::move(ui), std::move(lines)));
}

GLRenderer::GLRenderer(glm::ivec2 drawableSize, const std::string& fontPath,
                       std::unique_ptr<GLShader> lit, std::unique_ptr<GLShader> depth,
                       std::unique_ptr<GLParticlePass> particles, std::unique_ptr<GLUiPass> ui,
                       std::unique_ptr<GLDebugLinePass> lines)
    : drawable_(drawableSize),
      meshes_(std::make_unique<GLMeshCache>()),
      textures_(std::make_unique<GLTextureCache>()),
      text_(std::make_unique<GLTextCache>(fontPath, kMonoFontPath)),
      lit_(std::move(lit)),
      depth_(std::move(depth)),
      particles_(std::move(particles)),
      ui_(std::move(ui)),
      lines_(std::move(lines)),
      scene_(std::make_unique<GLRenderTarget>()),
      resolve_(std::make_unique<GLRenderTarget>()),
      final_(std::make_unique<GLRenderTarget>()),
      shadow_(std::make_unique<GLShadowMap>()) {
  const GLShader& s = *lit_;
  // The values fill u_ by position, so this list must keep the order in which its members are
  // declared; a swapped pair could still compile. For the arrays, the location of element 0 is
  // enough, because glUniform*fv takes a count.
  u_ = {s.Uniform("uModel"),
        s.Uniform("uNormalMatrix"),
        s.Uniform("uViewProjection"),
        s.Uniform("uColor"),
        s.Uniform("uUvTransform"),
        s.Uniform("uCameraPosition"),
        s.Uniform("uAmbient"),
        s.Uniform("uReflection"),
        s.Uniform("uSunEnabled"),
        s.Uniform("uSunDirection"),
        s.Uniform("uSunColor"),
        s.Uniform("uPointCount"),
        s.Uniform("uPointPositionRange[0]"),
        s.Uniform("uPointColor[0]"),
        s.Uniform("uShadowEnabled"),
        s.Uniform("uReceiveShadows"),
        s.Uniform("uLightViewProjection"),
        s.Uniform("uShadowTexel"),
        s.Uniform("uShadowNormalOffset"),
        s.Uniform("uFilterRadius"),
        s.Uniform("uFogEnabled"),
        s.Uniform("uFogColor"),
        s.Uniform("uFogRange")};
  // glUniform calls act on the program in use, so Use comes first. The sampler units stay stored
  // in the program and match GL_TEXTURE0 and GL_TEXTURE1 in DrawItems.
  lit_->Use();
  glUniform1i(s.Uniform("uTexture"), 0);
  glUniform1i(s.Uniform("uShadowMap"), 1);
  depthModel_ = depth_->Uniform("uModel");
  depthLightViewProjection_ = depth_->Uniform("uLightViewProjection");
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
  maxSamples_ = std::max(maxSamples_, 1);
  // The lit shader always has a depth texture on its shadow unit, even while shadows are off.
  shadow_->Ensure(1);
}

GLRenderer::~GLRenderer() = default;

// Negative sizes become 0, for which Viewport::Fit returns an empty viewport and Render skips the
// drawing.
void GLRenderer::SetDrawableSize(glm::ivec2 size) { drawable_ = glm::max(size, glm::ivec2(0)); }

void GLRenderer::LogOnce(const std::string& message) {
  // insert reports true only for a message not yet in the set. Each distinct text is kept, so a
  // message containing a changing value would be logged and stored again and again.
  if (logged_.insert(message).second) Log::Error(message);
}

void GLRenderer::Render(const RenderFrame& frame, const QualityLevel& level) {
  ++frameNumber_;
  // Dead copies are released before drawing starts, so no pointer returned by Get during the frame
  // is erased while in use.
  meshes_->ReleaseDead();
  textures_->ReleaseDead();
  text_->ReleaseUnused(frameNumber_);
  stats_ = {};
  const Viewport viewport = Viewport::Fit(drawable_.x, drawable_.y);
  // With an empty drawable the drawing is skipped, but the cache figures below are still filled
  // in, and the final image of an earlier frame stays readable.
  if (viewport.width > 0) {
    stats_.viewportSize = {viewport.width, viewport.height};
    // A scale of 0.75 renders a 1280×720 viewport at 960×540; a scale above 1 supersamples. The
    // lower bound of one pixel below keeps tiny windows from producing an empty target.
    const float scale = std::clamp(level.resolutionScale, 0.25f, 2.0f);
    const glm::ivec2 sceneSize = glm::max(
        glm::ivec2(glm::round(glm::vec2(viewport.width, viewport.height) * scale)), glm::ivec2(1));
    const int samples = std::clamp(level.msaaSamples, 1, maxSamples_);
    // Taken from the viewport rather than the rounded scene size, because the viewport is the
    // shape in which the image is finally shown.
    const float aspect = static_cast<float>(viewport.width) / static_cast<float>(viewport.height);
    const glm::mat4 viewProj = frame.camera.Projection(aspect) * frame.camera.View();

    glm::mat4 lightViewProjection(1.0f);
    // Shadows come first because this call binds its own framebuffer and viewport, which the scene
    // setup below then replaces.
    const bool shadows = RenderShadows(frame, level, aspect, lightViewProjection);

    scene_->Ensure(sceneSize, samples, true);
    glBindFramebuffer(GL_FRAMEBUFFER, scene_->Framebuffer());
    glViewport(0, 0, sceneSize.x, sceneSize.y);
    const glm::vec4& clear = frame.camera.clearColor;
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Opaque items come first so that their depth is there for the particles and lines to test
    // against.
    DrawItems(frame, level, viewProj, shadows, lightViewProjection);
    stats_.drawCalls += particles_->Draw(frame.particles, frame.camera, viewProj, frame.fog);
    stats_.drawCalls += lines_->Draw(frame.lines, viewProj);

    // Resolve the samples, then scale the scene into the viewport of the final image.
    GLuint source = scene_->Framebuffer();
    // A multisampled blit cannot change size, so the samples are resolved at scene size before the
    // scaling copy.
    if (samples > 1) {
      resolve_->Ensure(sceneSize, 1, false);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_->Framebuffer());
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_->Framebuffer());
      glBlitFramebuffer(0, 0, sceneSize.x, sceneSize.y, 0, 0, sceneSize.x, sceneSize.y,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
      source = resolve_->Framebuffer();
    }
    final_->Ensure(drawable_, 1, false);
    glBindFramebuffer(GL_FRAMEBUFFER, final_->Framebuffer());
    glViewport(0, 0, drawable_.x, drawable_.y);
    const glm::vec4& bars = frame.letterboxColor;
    glClearColor(bars.r, bars.g, bars.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Viewport counts y from the top and GL from the bottom. For a 1280×801 drawable the viewport
    // has y = 40 and height 720, so its lower edge is at 801 - 40 - 720 = 41.
    const int glY = drawable_.y - viewport.y - viewport.height;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    // At equal sizes nearest filtering copies pixels exactly; otherwise linear filtering smooths
    // the scaling.
    glBlitFramebuffer(
        0, 0, sceneSize.x, sceneSize.y, viewport.x, glY, viewport.x + viewport.width,
        glY + viewport.height, GL_COLOR_BUFFER_BIT,
        sceneSize == glm::ivec2(viewport.width, viewport.height) ? GL_NEAREST : GL_LINEAR);
    // The blit above read from another framebuffer, so both bindings are set back to the final
    // image for the UI.
    glBindFramebuffer(GL_FRAMEBUFFER, final_->Framebuffer());
    stats_.drawCalls +=
        ui_->Draw(frame.ui, viewport, drawable_.y, *textures_, *text_, frameNumber_);

    // The window gets a copy and final_ keeps the image, so ReadFrame does not depend on what the
    // window's buffers hold later.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, final_->Framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, drawable_.x, drawable_.y, 0, 0, drawable_.x, drawable_.y,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    stats_.sceneSize = sceneSize;
    stats_.msaaSamples = samples;
    stats_.shadowMapSize = shadows ? shadow_->Size() : 0;
  }
  // Taken once at the end, so uploads made by the shadow pass and by DrawItems land in the same
  // frame's figure.
  stats_.meshUploads = meshes_->TakeUploadCount();
  stats_.textureUploads = textures_->TakeUploadCount();
  stats_.cachedMeshes = meshes_->Size();
  stats_.cachedTextures = textures_->Size();
  stats_.cachedTexts = text_->Size();
  // glGetError returns one recorded error at a time, so it is read until none is left. An error
  // raised before Render shows up here too.
  for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
    LogOnce("GLRenderer: OpenGL error " + std::to_string(error) + " during a frame");
  }
}

bool GLRenderer::RenderShadows(const RenderFrame& frame, const QualityLevel& level, float aspect,
                               glm::mat4& lightViewProjection) {
  const DirectionalLight& sun = frame.directionalLight;
  // An early false leaves the matrix as the caller set it, and Render then passes shadows = false
  // so the shader does not sample the map.
  if (!level.shadows || level.shadowMapSize <= 0 || !sun.enabled || !sun.shadows ||
      sun.intensity <= 0.0f) {
    return false;
  }
  // The box starts inside out, so the first sphere sets both ends. Spheres at x = 0 with radius 2
  // and at x = 5 with radius 1 give a range of -2 to 6.
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  bool anyCaster = false;
  for (const DrawItem& item : frame.items) {
    if (!item.castShadows || !item.mesh || item.mesh->Indices().empty()) continue;
    glm::vec3 centre;
    float radius;
    WorldSphere(*item.mesh, item.model, centre, radius);
    lo = glm::min(lo, centre - radius);
    hi = glm::max(hi, centre + radius);
    anyCaster = true;
  }
  // Without a caster, lo is still above hi and would be no usable box for the fit.
  if (!anyCaster) return false;

  const int size = std::clamp(level.shadowMapSize, 16, 8192);
  lightViewProjection = GLShadowMap::Fit(frame.camera, aspect, std::max(level.shadowDistance, 1.0f),
                                         sun.direction, lo, hi, size);
  shadow_->Ensure(size);
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_->Framebuffer());
  glViewport(0, 0, size, size);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);  // thin one-sided meshes (quads, planes) still cast
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth away from the light, in part by slope, so that lit surfaces do not
  // shadow themselves. The normal offset in the lit shader works towards the same end when the map
  // is read.
  glPolygonOffset(1.5f, 2.0f);
  depth_->Use();
  glUniformMatrix4fv(depthLightViewProjection_, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
  for (const DrawItem& item : frame.items) {
    if (!item.castShadows) continue;
    // Get may upload the mesh here; DrawItems then finds the same revision and reuses the copy.
    const GLMeshCache::GpuMesh* gpu = meshes_->Get(item.mesh);
    if (gpu == nullptr) continue;
    glUniformMatrix4fv(depthModel_, 1, GL_FALSE, glm::value_ptr(item.model));
    glBindVertexArray(gpu->vao);
    DrawRanges(item, *item.mesh, false);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindVertexArray(0);
  return true;
}

void GLRenderer::DrawRanges(const DrawItem& item, const Mesh& mesh, bool countTriangles) {
  const auto& ranges = mesh.SubMeshes();
  auto draw = [&](const SubMesh& range) {
    // With an index buffer bound through the vertex array, the last argument is a byte offset:
    // firstIndex 300 starts at byte 1200.
    glDrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<uintptr_t>(range.firstIndex) * sizeof(uint32_t)));
    // Draw calls count in both passes, whereas triangles are counted only for the lit pass.
    ++stats_.drawCalls;
    if (countTriangles) stats_.triangles += static_cast<int>(range.indexCount / 3);
  };
  // A negative sub-mesh draws the whole mesh, one call per range. An index past the end draws
  // nothing.
  if (item.subMesh < 0) {
    for (const SubMesh& range : ranges) draw(range);
  } else if (static_cast<size_t>(item.subMesh) < ranges.size()) {
    draw(ranges[static_cast<size_t>(item.subMesh)]);
  } else {
    LogOnce("GLRenderer: draw item asks for sub-mesh " + std::to_string(item.subMesh) +
            " of a mesh with " + std::to_string(ranges.size()) + "; skipped");
  }
}

void GLRenderer::DrawItems(const RenderFrame& frame, const QualityLevel& level,
                           const glm::mat4& viewProj, bool shadows,
                           const glm::mat4& lightViewProjection) {
  // All the state this pass depends on is set here, because the shadow and particle passes leave
  // culling off.
  lit_->Use();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);

  // Per-frame values.
  glUniformMatrix4fv(u_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform3fv(u_.cameraPosition, 1, glm::value_ptr(frame.camera.position));
  const glm::vec3 ambient = frame.ambientColor * std::max(frame.ambientIntensity, 0.0f);
  glUniform3fv(u_.ambient, 1, glm::value_ptr(ambient));
  glUniform1f(u_.reflection, std::max(frame.reflectionIntensity, 0.0f));
  const DirectionalLight& sun = frame.directionalLight;
  const bool sunOn = sun.enabled && sun.intensity > 0.0f;
  glUniform1i(u_.sunEnabled, sunOn ? 1 : 0);
  // The light's direction is the way it travels, while the shader wants the way towards it, hence
  // the minus. A near-zero direction cannot be normalised, so the light then comes from straight
  // above.
  const glm::vec3 toSun = glm::length(sun.direction) > 1e-6f ? -glm::normalize(sun.direction)
                                                             : glm::vec3(0.0f, 1.0f, 0.0f);
  glUniform3fv(u_.sunDirection, 1, glm::value_ptr(toSun));
  const glm::vec3 sunColor = sun.color * sun.intensity;
  glUniform3fv(u_.sunColor, 1, glm::value_ptr(sunColor));
  glUniform1i(u_.shadowEnabled, shadows ? 1 : 0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadow_->DepthTexture());
  // Unit 0 must be active again, because the glBindTexture call for each item's material below
  // acts on the active unit.
  glActiveTexture(GL_TEXTURE0);
  if (shadows) {
    glUniformMatrix4fv(u_.lightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    const float texel = 1.0f / static_cast<float>(shadow_->Size());
    glUniform1f(u_.shadowTexel, texel);
    // One shadow texel in world units: the orthographic scale is the length of the first row.
    const glm::vec3 row(lightViewProjection[0][0], lightViewProjection[1][0],
                        lightViewProjection[2][0]);
    // Clip space is 2 units wide, so 2 / (row length × map size) is one texel. A map covering 40
    // units has row length 0.05; at size 2048 a texel is about 0.0195 units, and one and a half
    // texels make an offset of about 0.029.
    glUniform1f(u_.shadowNormalOffset, 2.0f / (glm::length(row) * shadow_->Size()) * 1.5f);
    // A radius r costs (2r + 1)² samples per pixel, so the cap of 3 means at most 49.
    glUniform1i(u_.filterRadius, std::clamp(level.shadowFilterRadius, 0, 3));
  }
  const LinearFog& fog = frame.fog;
  glUniform1i(u_.fogEnabled, fog.enabled ? 1 : 0);
  glUniform3fv(u_.fogColor, 1, glm::value_ptr(fog.color));
  // The same formula as in GLParticlePass::Draw; changing one alone would make particles fog
  // differently from the meshes around them.
  glUniform2f(u_.fogRange, fog.start, 1.0f / std::max(fog.end - fog.start, 1e-4f));

  // The clamp keeps the light count within the two fixed arrays below and the shader's arrays.
  const int lightLimit = std::clamp(level.pointLightLimit, 0, kMaxPointLights);
  std::vector<std::pair<float, const PointLight*>> candidates;
  glm::vec4 positionRange[kMaxPointLights];
  glm::vec3 colors[kMaxPointLights];

  for (const DrawItem& item : frame.items) {
    const GLMeshCache::GpuMesh* gpu = meshes_->Get(item.mesh);
    if (gpu == nullptr) continue;
    glUniformMatrix4fv(u_.model, 1, GL_FALSE, glm::value_ptr(item.model));
    // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
    // halves the normal's x part.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix3fv(u_.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    const Material& m = item.material;
    glUniform4fv(u_.color, 1, glm::value_ptr(m.color));
    glUniform4f(u_.uvTransform, m.textureScale.x, m.textureScale.y, m.textureOffset.x,
                m.textureOffset.y);
    glBindTexture(GL_TEXTURE_2D, textures_->Get(m.texture));
    glUniform1i(u_.receiveShadows, item.receiveShadows ? 1 : 0);

    // The point lights that reach this object, strongest first, up to the level's limit.
    int count = 0;
    if (lightLimit > 0) {
      glm::vec3 centre;
      float radius;
      WorldSphere(*item.mesh, item.model, centre, radius);
      candidates.clear();
      for (const PointLight& light : frame.pointLights) {
        if (!light.enabled || light.range <= 0.0f || light.intensity <= 0.0f) continue;
        // Distance from the light to the surface of the bounding sphere, or 0 when the light is
        // inside it.
        const float gap = std::max(glm::length(light.position - centre) - radius, 0.0f);
        if (gap >= light.range) continue;
        const float x = gap / light.range;
        // An estimate used only for ranking; the shader works out its own falloff per pixel. With
        // range 8 and gap 6, x is 0.75 and the score is 0.4375 times the intensity.
        candidates.emplace_back(light.intensity * (1.0f - x * x), &light);
      }
      count = std::min(lightLimit, static_cast<int>(candidates.size()));
      // Only the first count entries need to be in order, so the rest are left unsorted.
      std::partial_sort(candidates.begin(), candidates.begin() + count, candidates.end(),
                        [](const auto& a, const auto& b) { return a.first > b.first; });
      for (int i = 0; i < count; ++i) {
        const PointLight& light = *candidates[static_cast<size_t>(i)].second;
        positionRange[i] = glm::vec4(light.position, light.range);
        colors[i] = light.color * light.intensity;
      }
      if (count > 0) {
        glUniform4fv(u_.pointPositionRange, count, glm::value_ptr(positionRange[0]));
        glUniform3fv(u_.pointColor, count, glm::value_ptr(colors[0]));
      }
    }
    // Sent even when zero, or the object would be lit by the lights of the item before it.
    glUniform1i(u_.pointCount, count);

    // A mirroring transform flips the winding; keep culling the back.
    glFrontFace(glm::determinant(glm::mat3(item.model)) < 0.0f ? GL_CCW : GL_CW);
    glBindVertexArray(gpu->vao);
    DrawRanges(item, *item.mesh, true);
  }
  // Back to GL's default winding, so the per-item choice does not reach later passes.
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
}

std::optional<Texture> GLRenderer::ReadFrame() const {
  const glm::ivec2 size = final_->Size();
  // There is nothing to read until a frame with a non-empty drawable has been rendered.
  if (final_->Framebuffer() == 0 || size.x <= 0 || size.y <= 0) return std::nullopt;
  std::vector<uint8_t> bottomUp(static_cast<size_t>(size.x) * size.y * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, final_->Framebuffer());
  // Rows are read without padding, as the buffer size and the row length below assume.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  const size_t row = static_cast<size_t>(size.x) * 4;
  std::vector<uint8_t> topDown(bottomUp.size());
  // GL returns the bottom row first. For a height of 3, output rows 0, 1 and 2 come from rows 2, 1
  // and 0.
  for (int y = 0; y < size.y; ++y) {
    std::memcpy(topDown.data() + row * static_cast<size_t>(y),
                bottomUp.data() + row * static_cast<size_t>(size.y - 1 - y), row);
  }
  for (size_t i = 3; i < topDown.size(); i += 4) topDown[i] = 255;  // the window is opaque
  return Texture::FromPixels(size.x, size.y, std::move(topDown));
}

bool GLRenderer::WriteScreenshot(const std::string& path) const {
  std::optional<Texture> image = ReadFrame();
  if (!image) {
    Log::Error("GLRenderer: no frame has been rendered yet; screenshot '" + path + "' not written");
    return false;
  }
  // The last argument is the byte length of a row, four bytes per pixel; a return value of 0 means
  // the write failed.
  if (stbi_write_png(path.c_str(), image->Width(), image->Height(), 4, image->Pixels().data(),
                     image->Width() * 4) == 0) {
    Log::Error("GLRenderer: cannot write screenshot '" + path + "'");
    return false;
  }
  return true;
}

// Blocks until the GL commands issued so far have completed.
void GLRenderer::Finish() const { glFinish(); }

}  // namespace rb
