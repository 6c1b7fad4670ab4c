/*
 * Draws the frame's static items with instancing, so that items sharing a mesh, and in the lit
 * pass also a look, cost one draw call per sub-mesh range. Gather culls the items, sorts them into
 * entries_ and cuts those into runs_; UploadInstances writes one record per entry in that order;
 * DrawRun points the instanced attributes at a run's first record. Both passes rebuild these
 * lists, so the steps must follow this order within a pass. Entries point into the frame's items
 * and are valid only while those stay in place.
 */
#include "engine/render_gl/GLStaticPass.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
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

// Instanced attributes (one value an instance) after the mesh's own (0-2) and the skin's (3-4).
constexpr GLuint kModelLocation = 5;    // 5-8: the model matrix's columns
constexpr GLuint kNormalLocation = 9;   // 9-11: the normal matrix's columns; 9's w the light count
constexpr GLuint kLightsLocation = 12;  // 12-15: sixteen light indices, four bytes each
// OpenGL 3.3 guarantees 16 attribute locations, 0 to 15, so this layout has none to spare above
// the skin's.
constexpr GLuint kLastLocation = 15;

// What differs between the instances of a run arrives as attributes; the view and the texture
// transform are uniforms, fixed for the draw. The light count travels as a float in a spare w and
// int() restores it exactly. The light indices leave as flat, which GLSL demands of integers
// passed to the fragment stage.
const char* kStaticLitVertex =
    "#version 330 core\n"
    "layout(location = 0) in vec3 aPosition;\n"
    "layout(location = 1) in vec3 aNormal;\n"
    "layout(location = 2) in vec2 aUv;\n"
    "layout(location = 5) in mat4 aModel;\n"
    "layout(location = 9) in vec4 aNormalMatrix0;  // w: the point light count\n"
    "layout(location = 10) in vec3 aNormalMatrix1;\n"
    "layout(location = 11) in vec3 aNormalMatrix2;\n"
    "layout(location = 12) in uvec4 aLights0;\n"
    "layout(location = 13) in uvec4 aLights1;\n"
    "layout(location = 14) in uvec4 aLights2;\n"
    "layout(location = 15) in uvec4 aLights3;\n"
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
    "  vLightCount = int(aNormalMatrix0.w);\n"
    "  vLights0 = ivec4(aLights0);\n"
    "  vLights1 = ivec4(aLights1);\n"
    "  vLights2 = ivec4(aLights2);\n"
    "  vLights3 = ivec4(aLights3);\n"
    "  vec4 world = aModel * vec4(aPosition, 1.0);\n"
    "  vWorld = world.xyz;\n"
    "  vNormal = mat3(aNormalMatrix0.xyz, aNormalMatrix1, aNormalMatrix2) * aNormal;\n"
    "  vUv = aUv * uUvTransform.xy + uUvTransform.zw;\n"
    "  gl_Position = uViewProjection * world;\n"
    "}\n";

const char* kStaticDepthVertex =
    "#version 330 core\n"
    "layout(location = 0) in vec3 aPosition;\n"
    "layout(location = 5) in mat4 aModel;\n"
    "uniform mat4 uLightViewProjection;\n"
    "void main() { gl_Position = uLightViewProjection * aModel * vec4(aPosition, 1.0); }\n";

const char* kStaticDepthFragment = R"(#version 330 core
void main() {}
)";

// World-space bounding sphere of a mesh placed by `model`.
void WorldSphere(const Mesh& mesh, const glm::mat4& model, glm::vec3& centre, float& radius) {
  // The sphere encloses the mesh's box: a box from -1 to 1 on each axis gives centre 0 and radius
  // about 1.73.
  const glm::vec3 localCentre = (mesh.BoundsMin() + mesh.BoundsMax()) * 0.5f;
  const float localRadius = glm::length(mesh.BoundsMax() - localCentre);
  centre = glm::vec3(model * glm::vec4(localCentre, 1.0f));
  // The longest axis scales the radius, so a non-uniform scale stays covered: scales of 1, 2 and 3
  // turn 1.73 into about 5.2.
  const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                glm::length(glm::vec3(model[2]))});
  radius = localRadius * scale;
}

}  // namespace

// One record of the instance buffer. BindInstances reads it by field offset and record size, so a
// changed field needs its attribute setup and shader input changed too.
struct GLStaticPass::Instance {
  glm::mat4 model;
  glm::vec4 normalMatrix[3];  // columns; the first's w is the point light count
  uint8_t lights[GLLitProgram::kMaxPointLights];
};

// One item that passed the culling of the current pass. Its lights and mirrored flag are filled
// only when Gather is asked for the look.
struct GLStaticPass::Entry {
  const DrawItem* item = nullptr;
  GLLitProgram::LightSet lights;
  bool mirrored = false;
  float depth = 0.0f;  // of the bounding sphere's centre along the camera's view
};

// A stretch of entries_ drawn together; first is also the index of its first record in the
// instance buffer.
struct GLStaticPass::Run {
  size_t first = 0;
  size_t count = 0;
  float nearest = 0.0f;  // depth of its nearest entry
};

namespace {

// Compares meshes by address, so equal meshes held as separate objects are not batched.
auto MeshKey(const DrawItem& item) { return std::make_tuple(item.mesh.get(), item.subMesh); }

// Covers what Draw sets once per run from its first entry: material, shadow reception and winding.
// A new material field that affects shading has to be added here, or items differing in it would
// merge and take the first one's value. Lights are left out, as they travel per instance.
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
  depthLightViewProjection_ = depth_->Uniform("uLightViewProjection");
}

GLStaticPass::~GLStaticPass() = default;

// A negative subMesh stands for the whole mesh. DrawRun indexes the ranges without a check of its
// own and relies on this test. Each distinct message is logged once, not every frame.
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

// Grows lo and hi in place, so the caller must set them beforehand; with no caster they stay as
// they were and the result is false. There is no frustum test, so casters outside the view count
// too.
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
    // Measured from the camera even when viewProj is the light's, so the shadow pass orders its
    // runs by camera depth as well.
    entry.depth = glm::dot(centre - frame.camera.position, forward);
    if (withLook) {
      entry.lights = lit_->PickLights(centre, radius);
      // A negative determinant means the transform mirrors the mesh, as a scale of (-1, 1, 1)
      // does, which reverses the winding.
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
  // For example, mesh A at depths 2 and 9 and mesh B at 5 come out of the depth sort as A2, B5, A9
  // and out of this one as A2, A9, B5. That gives run A with first 0, count 2, nearest 2, and run
  // B with first 2, count 1, nearest 5.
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
  // Only the runs move here; entries_ keeps its order, so each run's first index still holds.
  std::sort(runs_.begin(), runs_.end(),
            [](const Run& a, const Run& b) { return a.nearest < b.nearest; });
}

// Writes the records in the order of entries_, so an index there is also an index in the buffer.
// It has to run after Gather's sorts.
void GLStaticPass::UploadInstances() {
  instanceData_.clear();
  for (const Entry& entry : entries_) {
    Instance instance{};
    instance.model = entry.item->model;
    // The inverse transpose keeps normals perpendicular to the surface under non-uniform scale:
    // where x is stretched by 2, the normal's x is multiplied by 0.5.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(instance.model)));
    for (int c = 0; c < 3; ++c) instance.normalMatrix[c] = glm::vec4(normalMatrix[c], 0.0f);
    instance.normalMatrix[0].w = static_cast<float>(entry.lights.count);
    for (int i = 0; i < entry.lights.count; ++i) {
      // Indices are stored as bytes, so they have to lie in 0 to 255.
      instance.lights[i] = static_cast<uint8_t>(entry.lights.lights[static_cast<size_t>(i)]);
    }
    instanceData_.push_back(instance);
  }
  instances_->Upload(instanceData_.data(), instanceData_.size() * sizeof(Instance));
}

int GLStaticPass::DrawRun(const Run& run, GLMeshCache& meshes, int* triangles) {
  // The first entry can stand for the whole run, as its entries share mesh and sub-mesh.
  const DrawItem& item = *entries_[run.first].item;
  const GLMeshCache::GpuMesh* gpu = meshes.Get(item.mesh);
  if (gpu == nullptr) return 0;
  // Must be bound before BindInstances, whose pointers, enables and divisors are stored in the
  // bound vertex array.
  glBindVertexArray(gpu->vao);
  BindInstances(run.first);
  const auto& ranges = item.mesh->SubMeshes();
  const size_t begin = item.subMesh < 0 ? 0 : static_cast<size_t>(item.subMesh);
  const size_t end = item.subMesh < 0 ? ranges.size() : begin + 1;
  for (size_t r = begin; r < end; ++r) {
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(ranges[r].indexCount),
                            GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(
                                static_cast<uintptr_t>(ranges[r].firstIndex) * sizeof(uint32_t)),
                            static_cast<GLsizei>(run.count));
    // The shadow pass hands in null, as it reports no triangles. A range of 36 indices drawn 10
    // times adds 120.
    if (triangles != nullptr) {
      *triangles += static_cast<int>(ranges[r].indexCount / 3 * run.count);
    }
  }
  // The mesh's vertex array is shared with other passes: leave it without the instance arrays.
  for (GLuint location = kModelLocation; location <= kLastLocation; ++location) {
    glDisableVertexAttribArray(location);
  }
  return static_cast<int>(end - begin);
}

// OpenGL 3.3 has no draw call with a base instance, so a run is reached by shifting each attribute
// pointer by first times the record size.
void GLStaticPass::BindInstances(size_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, instances_->Buffer());
  const auto stride = static_cast<GLsizei>(sizeof(Instance));
  const size_t base = first * sizeof(Instance);
  auto at = [base](size_t offset) {
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(base + offset));
  };
  for (GLuint c = 0; c < 4; ++c) {
    glVertexAttribPointer(kModelLocation + c, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(Instance, model) + c * sizeof(glm::vec4)));
  }
  for (GLuint c = 0; c < 3; ++c) {
    glVertexAttribPointer(kNormalLocation + c, c == 0 ? 4 : 3, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(Instance, normalMatrix) + c * sizeof(glm::vec4)));
  }
  for (GLuint g = 0; g < 4; ++g) {
    glVertexAttribIPointer(kLightsLocation + g, 4, GL_UNSIGNED_BYTE, stride,
                           at(offsetof(Instance, lights) + g * 4));
  }
  for (GLuint location = kModelLocation; location <= kLastLocation; ++location) {
    glEnableVertexAttribArray(location);
    // A divisor of 1 advances the attribute once per instance instead of once per vertex.
    glVertexAttribDivisor(location, 1);
  }
  // The pointer calls have already recorded the buffer in the vertex array, so unbinding it does
  // not affect the draw.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

GLStaticPass::Counts GLStaticPass::Draw(const RenderFrame& frame, const QualityLevel& level,
                                        const glm::mat4& viewProj, bool shadows,
                                        const glm::mat4& lightViewProjection, GLuint shadowTexture,
                                        int shadowSize, GLMeshCache& meshes,
                                        GLTextureCache& textures) {
  Counts counts;
  // Comes before Gather, which calls PickLights: that call receives no frame, and BeginFrame is
  // what hands the frame to lit_.
  lit_->BeginFrame(frame, level, viewProj, shadows, lightViewProjection, shadowTexture, shadowSize);
  Gather(frame, viewProj, false, true);
  if (entries_.empty()) return counts;
  UploadInstances();
  for (const Run& run : runs_) {
    const Entry& head = entries_[run.first];
    lit_->SetMaterial(head.item->material, head.item->receiveShadows, textures);
    // A mirroring transform flips the winding; keep culling the back.
    glFrontFace(head.mirrored ? GL_CCW : GL_CW);
    counts.drawCalls += DrawRun(run, meshes, &counts.triangles);
  }
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
  return counts;
}

int GLStaticPass::DrawShadows(const RenderFrame& frame, const glm::mat4& lightViewProjection,
                              GLMeshCache& meshes) {
  // Gathering without the look lets items that differ only in material share a run, which can save
  // draw calls.
  Gather(frame, lightViewProjection, true, false);
  if (entries_.empty()) return 0;
  depth_->Use();
  glUniformMatrix4fv(depthLightViewProjection_, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
  UploadInstances();
  int drawCalls = 0;
  for (const Run& run : runs_) drawCalls += DrawRun(run, meshes, nullptr);
  glBindVertexArray(0);
  return drawCalls;
}

}  // namespace rb
