#include "engine/render_gl/GLStaticPass.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>
#include <tuple>

#include "engine/core/Log.h"

#include "engine/render/Frustum.h"
#include "engine/render_gl/GLInstanceBuffer.h"
#include "engine/render_gl/GLLitProgram.h"
#include "engine/render_gl/GLMeshCache.h"
#include "engine/render_gl/GLShader.h"

namespace rb {
namespace {

// The texture unit of the instance buffer (the lit shading uses units 0 to 2).
constexpr int kInstanceUnit = 3;

#define RB_INSTANCE                                                                \
  "uniform samplerBuffer uInstances;\n"                                            \
  "uniform int uInstanceBase;\n"                                                   \
  "int InstanceTexel() { return (uInstanceBase + gl_InstanceID) * 12; }\n"         \
  "mat4 InstanceModel(int t) {\n"                                                  \
  "  return mat4(texelFetch(uInstances, t), texelFetch(uInstances, t + 1),\n"      \
  "              texelFetch(uInstances, t + 2), texelFetch(uInstances, t + 3));\n" \
  "}\n"

const char* kStaticLitVertex =
    "#version 330 core\n"
    "layout(location = 0) in vec3 aPosition;\n"
    "layout(location = 1) in vec3 aNormal;\n"
    "layout(location = 2) in vec2 aUv;\n" RB_INSTANCE
    "uniform mat4 uViewProjection;\n"
    "uniform vec4 uUvTransform;  // scale xy, offset zw\n"
    "out vec3 vWorld;\n"
    "out vec3 vNormal;\n"
    "out vec2 vUv;\n"
    "flat out int vLightCount;\n"
    "flat out ivec4 vLights0;\n"
    "flat out ivec4 vLights1;\n"
    "flat out ivec4 vLights2;\n"
    "flat out ivec4 vLights3;\n"
    "void main() {\n"
    "  int t = InstanceTexel();\n"
    "  vLightCount = int(texelFetch(uInstances, t + 7).x);\n"
    "  vLights0 = ivec4(texelFetch(uInstances, t + 8));\n"
    "  vLights1 = ivec4(texelFetch(uInstances, t + 9));\n"
    "  vLights2 = ivec4(texelFetch(uInstances, t + 10));\n"
    "  vLights3 = ivec4(texelFetch(uInstances, t + 11));\n"
    "  vec4 world = InstanceModel(t) * vec4(aPosition, 1.0);\n"
    "  mat3 normalMatrix = mat3(texelFetch(uInstances, t + 4).xyz,\n"
    "                           texelFetch(uInstances, t + 5).xyz,\n"
    "                           texelFetch(uInstances, t + 6).xyz);\n"
    "  vWorld = world.xyz;\n"
    "  vNormal = normalMatrix * aNormal;\n"
    "  vUv = aUv * uUvTransform.xy + uUvTransform.zw;\n"
    "  gl_Position = uViewProjection * world;\n"
    "}\n";

const char* kStaticDepthVertex =
    "#version 330 core\n"
    "layout(location = 0) in vec3 aPosition;\n" RB_INSTANCE
    "uniform mat4 uLightViewProjection;\n"
    "void main() {\n"
    "  gl_Position = uLightViewProjection * InstanceModel(InstanceTexel()) * vec4(aPosition, "
    "1.0);\n"
    "}\n";

#undef RB_INSTANCE

const char* kStaticDepthFragment = R"(#version 330 core
void main() {}
)";

// World-space bounding sphere of a mesh placed by `model`.
void WorldSphere(const Mesh& mesh, const glm::mat4& model, glm::vec3& centre, float& radius) {
  const glm::vec3 localCentre = (mesh.BoundsMin() + mesh.BoundsMax()) * 0.5f;
  const float localRadius = glm::length(mesh.BoundsMax() - localCentre);
  centre = glm::vec3(model * glm::vec4(localCentre, 1.0f));
  const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                glm::length(glm::vec3(model[2]))});
  radius = localRadius * scale;
}

}  // namespace

struct GLStaticPass::Entry {
  const DrawItem* item = nullptr;
  GLLitProgram::LightSet lights;
  bool mirrored = false;
  float depth = 0.0f;  // of the bounding sphere's centre along the camera's view
};

struct GLStaticPass::Run {
  size_t first = 0;
  size_t count = 0;
  float nearest = 0.0f;  // depth of its nearest entry
};

namespace {

auto MeshKey(const DrawItem& item) { return std::make_tuple(item.mesh.get(), item.subMesh); }

auto LookKey(const DrawItem& item, bool mirrored) {
  const Material& m = item.material;
  return std::make_tuple(m.texture.get(), m.normalMap.get(), m.color.r, m.color.g, m.color.b,
                         m.color.a, m.textureOffset.x, m.textureOffset.y, m.textureScale.x,
                         m.textureScale.y, m.metallic, m.roughness, item.receiveShadows, mirrored);
}

}  // namespace

std::unique_ptr<GLStaticPass> GLStaticPass::Create() {
  auto lit = GLLitProgram::Build("lit", kStaticLitVertex);
  auto depth = GLShader::Build("shadow depth", kStaticDepthVertex, kStaticDepthFragment);
  if (!lit || !depth) return nullptr;
  return std::unique_ptr<GLStaticPass>(new GLStaticPass(std::move(lit), std::move(depth)));
}

GLStaticPass::GLStaticPass(std::unique_ptr<GLLitProgram> lit, std::unique_ptr<GLShader> depth)
    : lit_(std::move(lit)),
      depth_(std::move(depth)),
      instances_(std::make_unique<GLInstanceBuffer>()) {
  litInstanceBase_ = lit_->shader().Uniform("uInstanceBase");
  depthInstanceBase_ = depth_->Uniform("uInstanceBase");
  depthLightViewProjection_ = depth_->Uniform("uLightViewProjection");
  lit_->shader().Use();
  glUniform1i(lit_->shader().Uniform("uInstances"), kInstanceUnit);
  depth_->Use();
  glUniform1i(depth_->Uniform("uInstances"), kInstanceUnit);
  glUseProgram(0);
}

GLStaticPass::~GLStaticPass() = default;

bool GLStaticPass::Drawable(const DrawItem& item) {
  if (!item.mesh) return false;
  const size_t ranges = item.mesh->SubMeshes().size();
  if (item.subMesh < 0 || static_cast<size_t>(item.subMesh) < ranges) return true;
  const std::string message = "GLRenderer: draw item asks for sub-mesh " +
                              std::to_string(item.subMesh) + " of a mesh with " +
                              std::to_string(ranges) + "; skipped";
  if (logged_.insert(message).second) Log::Error(message);
  return false;
}

bool GLStaticPass::AddCasterBounds(const RenderFrame& frame, glm::vec3& lo, glm::vec3& hi) const {
  bool any = false;
  for (const DrawItem& item : frame.items) {
    if (!item.castShadows || !item.mesh || item.mesh->Indices().empty()) continue;
    glm::vec3 centre;
    float radius;
    WorldSphere(*item.mesh, item.model, centre, radius);
    lo = glm::min(lo, centre - radius);
    hi = glm::max(hi, centre + radius);
    any = true;
  }
  return any;
}

void GLStaticPass::Gather(const RenderFrame& frame, const glm::mat4& viewProj, bool castersOnly,
                          bool withLook) {
  entries_.clear();
  const Frustum view(viewProj);
  const glm::vec3 forward = frame.camera.Forward();
  for (const DrawItem& item : frame.items) {
    if ((castersOnly && !item.castShadows) || !Drawable(item)) continue;
    glm::vec3 centre;
    float radius;
    WorldSphere(*item.mesh, item.model, centre, radius);
    if (!view.Touches(centre, radius)) continue;
    Entry entry;
    entry.item = &item;
    entry.depth = glm::dot(centre - frame.camera.position, forward);
    if (withLook) {
      entry.lights = lit_->PickLights(centre, radius);
      entry.mirrored = glm::determinant(glm::mat3(item.model)) < 0.0f;
    }
    entries_.push_back(entry);
  }
  // Near to far within a run and from run to run, so nearer surfaces hide farther ones before
  // these are shaded; the key sort is stable and keeps that order inside each run.
  std::sort(entries_.begin(), entries_.end(),
            [](const Entry& a, const Entry& b) { return a.depth < b.depth; });
  auto sameRun = [withLook](const Entry& a, const Entry& b) {
    return MeshKey(*a.item) == MeshKey(*b.item) &&
           (!withLook || LookKey(*a.item, a.mirrored) == LookKey(*b.item, b.mirrored));
  };
  std::stable_sort(entries_.begin(), entries_.end(), [withLook](const Entry& a, const Entry& b) {
    const auto meshA = MeshKey(*a.item), meshB = MeshKey(*b.item);
    if (meshA != meshB || !withLook) return meshA < meshB;
    return LookKey(*a.item, a.mirrored) < LookKey(*b.item, b.mirrored);
  });
  runs_.clear();
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (i == 0 || !sameRun(entries_[i - 1], entries_[i])) {
      runs_.push_back({i, 0, entries_[i].depth});
    }
    ++runs_.back().count;
  }
  std::sort(runs_.begin(), runs_.end(),
            [](const Run& a, const Run& b) { return a.nearest < b.nearest; });
}

void GLStaticPass::UploadInstances() {
  // Twelve texels an instance, as the shaders read them: the model matrix's four columns, the
  // normal matrix's three, the point light count, then the sixteen light indices four a texel.
  texels_.clear();
  for (const Entry& entry : entries_) {
    const glm::mat4& model = entry.item->model;
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    const auto& l = entry.lights.lights;
    texels_.insert(texels_.end(),
                   {model[0], model[1], model[2], model[3], glm::vec4(normalMatrix[0], 0.0f),
                    glm::vec4(normalMatrix[1], 0.0f), glm::vec4(normalMatrix[2], 0.0f),
                    glm::vec4(static_cast<float>(entry.lights.count), 0.0f, 0.0f, 0.0f)});
    for (size_t i = 0; i < l.size(); i += 4) {
      texels_.emplace_back(static_cast<float>(l[i]), static_cast<float>(l[i + 1]),
                           static_cast<float>(l[i + 2]), static_cast<float>(l[i + 3]));
    }
  }
  instances_->Upload(texels_, kInstanceUnit);
}

int GLStaticPass::DrawRun(const Run& run, int instanceBaseUniform, GLMeshCache& meshes,
                          int* triangles) {
  const DrawItem& item = *entries_[run.first].item;
  const GLMeshCache::GpuMesh* gpu = meshes.Get(item.mesh);
  if (gpu == nullptr) return 0;
  glUniform1i(instanceBaseUniform, static_cast<GLint>(run.first));
  glBindVertexArray(gpu->vao);
  const auto& ranges = item.mesh->SubMeshes();
  const size_t begin = item.subMesh < 0 ? 0 : static_cast<size_t>(item.subMesh);
  const size_t end = item.subMesh < 0 ? ranges.size() : begin + 1;
  for (size_t r = begin; r < end; ++r) {
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(ranges[r].indexCount),
                            GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(
                                static_cast<uintptr_t>(ranges[r].firstIndex) * sizeof(uint32_t)),
                            static_cast<GLsizei>(run.count));
    if (triangles != nullptr) {
      *triangles += static_cast<int>(ranges[r].indexCount / 3 * run.count);
    }
  }
  return static_cast<int>(end - begin);
}

GLStaticPass::Counts GLStaticPass::Draw(const RenderFrame& frame, const QualityLevel& level,
                                        const glm::mat4& viewProj, bool shadows,
                                        const glm::mat4& lightViewProjection, GLuint shadowTexture,
                                        int shadowSize, GLMeshCache& meshes,
                                        GLTextureCache& textures) {
  Counts counts;
  lit_->BeginFrame(frame, level, viewProj, shadows, lightViewProjection, shadowTexture, shadowSize);
  Gather(frame, viewProj, false, true);
  if (entries_.empty()) return counts;
  UploadInstances();
  for (const Run& run : runs_) {
    const Entry& head = entries_[run.first];
    lit_->SetMaterial(head.item->material, head.item->receiveShadows, textures);
    // A mirroring transform flips the winding; keep culling the back.
    glFrontFace(head.mirrored ? GL_CCW : GL_CW);
    counts.drawCalls += DrawRun(run, litInstanceBase_, meshes, &counts.triangles);
  }
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
  return counts;
}

int GLStaticPass::DrawShadows(const RenderFrame& frame, const glm::mat4& lightViewProjection,
                              GLMeshCache& meshes) {
  Gather(frame, lightViewProjection, true, false);
  if (entries_.empty()) return 0;
  depth_->Use();
  glUniformMatrix4fv(depthLightViewProjection_, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
  UploadInstances();
  int drawCalls = 0;
  for (const Run& run : runs_) drawCalls += DrawRun(run, depthInstanceBase_, meshes, nullptr);
  glBindVertexArray(0);
  return drawCalls;
}

}  // namespace rb
