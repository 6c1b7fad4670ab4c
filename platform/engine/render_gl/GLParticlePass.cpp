/*
 * Turns a particle list into one instanced draw of camera-facing quads. The constructor records
 * the vertex layout once; each Draw sorts the particles by depth, packs them in that order into
 * the instance buffer and draws them blended. The sort and pack lists are members, so their memory
 * is reused from frame to frame.
 */
#include "engine/render_gl/GLParticlePass.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

namespace rb {
namespace {

// Corners run from -0.5 to 0.5, so the size in aCentreSize.w is the full width of the quad.
// Doubling them gives vCorner, whose length is 1 at the rim of the disc. Fog is worked out at the
// corners and interpolated.
const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uCameraPosition;
uniform bool uFogEnabled;
uniform vec2 uFogRange;  // start, 1 / (end - start)
out vec2 vCorner;
out vec4 vColor;
out float vFog;
void main() {
  vec3 world = aCentreSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * aCentreSize.w;
  vCorner = aCorner * 2.0;
  vColor = aColor;
  float d = length(world - uCameraPosition);
  vFog = uFogEnabled ? clamp((d - uFogRange.x) * uFogRange.y, 0.0, 1.0) : 0.0;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Full coverage up to half the radius, then a smooth fall to zero at the rim: at 0.75 it is 0.5.
// The quad's corners lie beyond length 1 and are discarded.
const char* kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
in float vFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
  float coverage = 1.0 - smoothstep(0.5, 1.0, length(vCorner));
  if (coverage <= 0.0) discard;
  fragColor = vec4(mix(vColor.rgb, uFogColor, vFog), vColor.a * coverage);
}
)";

}  // namespace

std::unique_ptr<GLParticlePass> GLParticlePass::Create() {
  auto shader = GLShader::Build("particles", kParticleVertex, kParticleFragment);
  if (!shader) return nullptr;
  return std::unique_ptr<GLParticlePass>(new GLParticlePass(std::move(shader)));
}

GLParticlePass::GLParticlePass(std::unique_ptr<GLShader> shader) : shader_(std::move(shader)) {
  viewProjection_ = shader_->Uniform("uViewProjection");
  right_ = shader_->Uniform("uRight");
  up_ = shader_->Uniform("uUp");
  cameraPosition_ = shader_->Uniform("uCameraPosition");
  fogEnabled_ = shader_->Uniform("uFogEnabled");
  fogColor_ = shader_->Uniform("uFogColor");
  fogRange_ = shader_->Uniform("uFogRange");

  // The order goes round the quad, as a triangle fan needs.
  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &cornerBuffer_);
  glGenBuffers(1, &instanceBuffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  // An attribute pointer records the buffer bound at that moment, so each bind must precede its
  // pointers. This buffer has no storage yet; Draw fills it under the same name, which keeps the
  // recorded layout valid.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
  // Divisor 1 advances the attribute once per particle rather than once per corner.
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(4 * sizeof(float)));
  glVertexAttribDivisor(2, 1);
  glBindVertexArray(0);
}

GLParticlePass::~GLParticlePass() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &cornerBuffer_);
  glDeleteBuffers(1, &instanceBuffer_);
}

int GLParticlePass::Draw(const std::vector<Particle>& particles, const RenderCamera& camera,
                         const glm::mat4& viewProjection, const LinearFog& fog) {
  // Leaves before any OpenGL state is touched.
  if (particles.empty()) return 0;
  // Alpha blending needs far particles drawn first.
  const glm::vec3 forward = camera.Forward();
  order_.clear();
  for (uint32_t i = 0; i < particles.size(); ++i) {
    // Depth is measured along the view direction, not as straight distance. With the camera at the
    // origin facing -z, particles at z -2 and -9 get depths 2 and 9, so the second is drawn first.
    order_.emplace_back(glm::dot(particles[i].position - camera.position, forward), i);
  }
  std::sort(order_.begin(), order_.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  instances_.clear();
  for (const auto& [depth, index] : order_) {
    const Particle& p = particles[index];
    // These eight floats must match the stride and offsets set in the constructor.
    instances_.insert(instances_.end(), {p.position.x, p.position.y, p.position.z, p.size,
                                         p.color.r, p.color.g, p.color.b, p.color.a});
  }

  shader_->Use();
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(right_, 1, glm::value_ptr(camera.Right()));
  glUniform3fv(up_, 1, glm::value_ptr(camera.Up()));
  glUniform3fv(cameraPosition_, 1, glm::value_ptr(camera.position));
  glUniform1i(fogEnabled_, fog.enabled ? 1 : 0);
  glUniform3fv(fogColor_, 1, glm::value_ptr(fog.color));
  glUniform2f(fogRange_, fog.start, 1.0f / std::max(fog.end - fog.start, 1e-4f));

  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(float)),
               instances_.data(), GL_STREAM_DRAW);
  glEnable(GL_BLEND);
  // The separate alpha factors leave the framebuffer's alpha as it was; only colour blends.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  // Particles do not write depth, so a near one cannot cut a hole in another; the depth test
  // itself is left as the caller set it.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(particles.size()));
  // Must be restored, because glClear obeys the depth mask and the next depth clear would
  // otherwise do nothing. Face culling stays off on return.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  return 1;
}

}  // namespace rb
