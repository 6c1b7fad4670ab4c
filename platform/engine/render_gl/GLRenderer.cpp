/*
 * Draws a whole frame through a chain of offscreen targets: shadow map, scene, resolved scene when
 * multisampled, final image, and then the window. The passes do the drawing and share the mesh,
 * texture and text caches owned here, while Render fixes their order and gathers the statistics.
 * The final image is kept after the frame, and ReadFrame and WriteScreenshot read from it, so they
 * need a Render first.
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
#include "engine/render_gl/GLShadowMap.h"
#include "engine/render_gl/GLSkinnedPass.h"
#include "engine/render_gl/GLStaticPass.h"
#include "engine/render_gl/GLTextCache.h"
#include "engine/render_gl/GLTextureCache.h"
#include "engine/render_gl/GLUiPass.h"

namespace rb {
namespace {}  // namespace

std::unique_ptr<GLRenderer> GLRenderer::Create(glm::ivec2 drawableSize,
                                               const std::string& fontPath) {
  // The five passes are all tried before the test, so one failure does not keep the others from
  // being built.
  auto statics = GLStaticPass::Create();
  auto skinned = GLSkinnedPass::Create();
  auto particles = GLParticlePass::Create();
  auto ui = GLUiPass::Create();
  auto lines = GLDebugLinePass::Create();
  if (!statics || !skinned || !particles || !ui || !lines) {
    Log::Error("gl", "shaders failed to build; nothing can be drawn");
    return nullptr;
  }
  return std::unique_ptr<GLRenderer>(new GLRenderer(drawableSize, fontPath, std::move(statics),
                                                    std::move(skinned), std::move(particles),
                                                    std::move(ui), std::move(lines)));
}

GLRenderer::GLRenderer(glm::ivec2 drawableSize, const std::string& fontPath,
                       std::unique_ptr<GLStaticPass> statics,
                       std::unique_ptr<GLSkinnedPass> skinned,
                       std::unique_ptr<GLParticlePass> particles, std::unique_ptr<GLUiPass> ui,
                       std::unique_ptr<GLDebugLinePass> lines)
    : drawable_(drawableSize),
      meshes_(std::make_unique<GLMeshCache>()),
      textures_(std::make_unique<GLTextureCache>()),
      text_(std::make_unique<GLTextCache>(fontPath, kMonoFontPath)),
      statics_(std::move(statics)),
      skinned_(std::move(skinned)),
      particles_(std::move(particles)),
      ui_(std::move(ui)),
      lines_(std::move(lines)),
      scene_(std::make_unique<GLRenderTarget>()),
      resolve_(std::make_unique<GLRenderTarget>()),
      final_(std::make_unique<GLRenderTarget>()),
      shadow_(std::make_unique<GLShadowMap>()) {
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
  // The lower bound keeps the later clamp of the sample count valid, since std::clamp needs its
  // low end not above its high end.
  maxSamples_ = std::max(maxSamples_, 1);
  // The lit shader always has a depth texture on its shadow unit, even while shadows are off.
  shadow_->Ensure(1);
}

GLRenderer::~GLRenderer() = default;

void GLRenderer::SetDrawableSize(glm::ivec2 size) { drawable_ = glm::max(size, glm::ivec2(0)); }

void GLRenderer::LogOnce(const std::string& message) {
  // insert reports true only for a message not yet in the set, so a fault that repeats each frame
  // is logged once.
  if (logged_.insert(message).second) Log::Error(message);
}

// Runs the steps in a fixed order, each reading what the one before it wrote. It leaves
// framebuffer 0 bound when it has drawn.
void GLRenderer::Render(const RenderFrame& frame, const QualityLevel& level) {
  ++frameNumber_;
  meshes_->ReleaseDead();
  textures_->ReleaseDead();
  text_->ReleaseUnused(frameNumber_);
  stats_ = {};
  const Viewport viewport = Viewport::Fit(drawable_.x, drawable_.y);
  // With no viewport width nothing is drawn, yet dead entries have been freed and the cache counts
  // below are still reported.
  if (viewport.width > 0) {
    stats_.viewportSize = {viewport.width, viewport.height};
    const float scale = std::clamp(level.resolutionScale, 0.25f, 2.0f);
    // A 1920 by 1080 viewport at scale 0.5 gives a 960 by 540 scene. The floor of one pixel keeps
    // tiny viewports from rounding to an empty target.
    const glm::ivec2 sceneSize = glm::max(
        glm::ivec2(glm::round(glm::vec2(viewport.width, viewport.height) * scale)), glm::ivec2(1));
    const int samples = std::clamp(level.msaaSamples, 1, maxSamples_);
    // Taken from the viewport, not from the rounded scene size, because the scene is stretched to
    // the viewport in the end.
    const float aspect = static_cast<float>(viewport.width) / static_cast<float>(viewport.height);
    const glm::mat4 viewProj = frame.camera.Projection(aspect) * frame.camera.View();

    glm::mat4 lightViewProjection(1.0f);
    // Comes before the scene is bound, since it binds its own framebuffer and sets its own
    // glViewport. The matrix stays identity when it returns false.
    const bool shadows = RenderShadows(frame, level, aspect, lightViewProjection);

    scene_->Ensure(sceneSize, samples, true);
    glBindFramebuffer(GL_FRAMEBUFFER, scene_->Framebuffer());
    glViewport(0, 0, sceneSize.x, sceneSize.y);
    const glm::vec4& clear = frame.camera.clearColor;
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The meshes go first, so that the particles can be tested against their depth.
    DrawItems(frame, level, viewProj, shadows, lightViewProjection);
    stats_.drawCalls += particles_->Draw(frame.particles, frame.camera, viewProj, frame.fog);
    stats_.drawCalls += lines_->Draw(frame.lines, viewProj);

    // Resolve the samples, then scale the scene into the viewport of the final image.
    GLuint source = scene_->Framebuffer();
    // OpenGL does not scale while resolving samples, so they are first resolved at equal size into
    // resolve_, and the scaling blit below reads from that.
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
    // Clears the whole image, so the bar colour remains wherever the viewport does not reach.
    glClear(GL_COLOR_BUFFER_BIT);
    // The viewport counts y from the top and OpenGL from the bottom. In a drawable 1000 high, a
    // viewport at y 100 with height 700 starts at 200.
    const int glY = drawable_.y - viewport.y - viewport.height;
    // Changes only the read side; final_ stays bound as the target of the blit.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    // Equal sizes are copied pixel for pixel; otherwise linear filtering smooths the scaling.
    glBlitFramebuffer(
        0, 0, sceneSize.x, sceneSize.y, viewport.x, glY, viewport.x + viewport.width,
        glY + viewport.height, GL_COLOR_BUFFER_BIT,
        sceneSize == glm::ivec2(viewport.width, viewport.height) ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, final_->Framebuffer());
    // Drawn after the scaling, so the interface has the drawable's full resolution whatever the
    // resolution scale.
    stats_.drawCalls +=
        ui_->Draw(frame.ui, viewport, drawable_.y, *textures_, *text_, frameNumber_);

    // The window gets a copy, so final_ still holds the picture when ReadFrame asks for it,
    // whatever happens to the window's own buffer.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, final_->Framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, drawable_.x, drawable_.y, 0, 0, drawable_.x, drawable_.y,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    stats_.sceneSize = sceneSize;
    stats_.msaaSamples = samples;
    stats_.shadowMapSize = shadows ? shadow_->Size() : 0;
  }
  stats_.meshUploads = meshes_->TakeUploadCount();
  stats_.textureUploads = textures_->TakeUploadCount();
  stats_.cachedMeshes = meshes_->Size();
  stats_.cachedTextures = textures_->Size();
  stats_.cachedTexts = text_->Size();
  // glGetError returns one recorded error at a time, so it is called until none is left. An error
  // raised between frames shows up here too.
  for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
    LogOnce("GLRenderer: OpenGL error " + std::to_string(error) + " during a frame");
  }
}

// Returns false, with the matrix untouched and nothing drawn, when shadows are off, the sun gives
// no light or nothing casts. Otherwise it fills the depth map and the matrix that the lit passes
// use to look it up.
bool GLRenderer::RenderShadows(const RenderFrame& frame, const QualityLevel& level, float aspect,
                               glm::mat4& lightViewProjection) {
  const DirectionalLight& sun = frame.directionalLight;
  if (!level.shadows || level.shadowMapSize <= 0 || !sun.enabled || !sun.shadows ||
      sun.intensity <= 0.0f) {
    return false;
  }
  // The box starts inside out, so the first caster's bounds replace both corners.
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  bool anyCaster = statics_->AddCasterBounds(frame, lo, hi);
  for (const SkinnedDrawItem& item : frame.skinnedItems) {
    if (!item.castShadows || !item.mesh || item.mesh->Indices().empty()) continue;
    // The box around the bounding sphere: a centre at x 2 with radius 1 spans x 1 to 3.
    lo = glm::min(lo, item.boundsCentre - item.boundsRadius);
    hi = glm::max(hi, item.boundsCentre + item.boundsRadius);
    anyCaster = true;
  }
  if (!anyCaster) return false;

  // The same clamped size goes to Fit, Ensure and glViewport; the three must agree for the map to
  // line up.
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
  // Pushes stored depths a little away from the light, more on steep slopes, so that lit surfaces
  // do not shadow themselves through rounding.
  glPolygonOffset(1.5f, 2.0f);
  stats_.drawCalls += statics_->DrawShadows(frame, lightViewProjection, *meshes_);
  stats_.drawCalls += skinned_->DrawShadows(frame, lightViewProjection, *meshes_);
  // Left on, the offset would shift the depths of the scene's own triangles too.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindVertexArray(0);
  return true;
}

void GLRenderer::DrawItems(const RenderFrame& frame, const QualityLevel& level,
                           const glm::mat4& viewProj, bool shadows,
                           const glm::mat4& lightViewProjection) {
  // Sets each state it depends on, since the shadow and particle passes both leave face culling
  // off.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The depth texture is passed even when shadows is false, because the lit program binds it
  // either way.
  const GLStaticPass::Counts statics =
      statics_->Draw(frame, level, viewProj, shadows, lightViewProjection, shadow_->DepthTexture(),
                     shadow_->Size(), *meshes_, *textures_);
  stats_.drawCalls += statics.drawCalls;
  // Only these draws add to the triangle count; the shadow pass adds draw calls alone.
  stats_.triangles += statics.triangles;
  const GLSkinnedPass::Counts drawn =
      skinned_->Draw(frame, level, viewProj, shadows, lightViewProjection, shadow_->DepthTexture(),
                     shadow_->Size(), *meshes_, *textures_);
  stats_.drawCalls += drawn.drawCalls;
  stats_.triangles += drawn.triangles;
}

// Copies the final image back from the GPU, which waits for pending drawing, so it is costly
// inside a frame loop.
std::optional<Texture> GLRenderer::ReadFrame() const {
  const glm::ivec2 size = final_->Size();
  if (final_->Framebuffer() == 0 || size.x <= 0 || size.y <= 0) return std::nullopt;
  // The cast comes first so that the product is computed in size_t and not in int.
  std::vector<uint8_t> bottomUp(static_cast<size_t>(size.x) * size.y * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, final_->Framebuffer());
  // Rows are packed without padding, as the row size below assumes. This setting stays in force
  // afterwards.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  const size_t row = static_cast<size_t>(size.x) * 4;
  std::vector<uint8_t> topDown(bottomUp.size());
  // OpenGL gives the bottom row first and the texture takes the top row first: with height 4,
  // output row 0 comes from input row 3.
  for (int y = 0; y < size.y; ++y) {
    std::memcpy(topDown.data() + row * static_cast<size_t>(y),
                bottomUp.data() + row * static_cast<size_t>(size.y - 1 - y), row);
  }
  for (size_t i = 3; i < topDown.size(); i += 4) topDown[i] = 255;  // the window is opaque
  return Texture::FromPixels(size.x, size.y, std::move(topDown));
}

// Both failures, no frame yet and a file that cannot be written, are logged and return false.
bool GLRenderer::WriteScreenshot(const std::string& path) const {
  std::optional<Texture> image = ReadFrame();
  if (!image) {
    Log::Error("GLRenderer: no frame has been rendered yet; screenshot '" + path + "' not written");
    return false;
  }
  // The last argument is the byte length of a row, four bytes a pixel; a result of 0 means the
  // write failed.
  if (stbi_write_png(path.c_str(), image->Width(), image->Height(), 4, image->Pixels().data(),
                     image->Width() * 4) == 0) {
    Log::Error("GLRenderer: cannot write screenshot '" + path + "'");
    return false;
  }
  return true;
}

// Blocks until the GPU has completed the commands issued so far.
void GLRenderer::Finish() const { glFinish(); }

}  // namespace rb
