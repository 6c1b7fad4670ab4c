/*
 * Draws skinned meshes one item at a time, in a shadow depth pass and a lit pass. Create builds
 * both programs and points their joint blocks at one binding; the constructor allocates the single
 * uniform buffer behind it. Each pass walks the frame's skinned items, drops those that fail
 * Drawable or miss its frustum, uploads the item's joint matrices and issues its index ranges. The
 * passes share the joint buffer and the record of its last upload, so each resets that record
 * before its loop.
 */
#include "engine/render_gl/GLSkinnedPass.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"

#include "engine/render/Frustum.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render_gl/GLLitProgram.h"
#include "engine/render_gl/GLMeshCache.h"
#include "engine/render_gl/GLShader.h"

namespace rb {
namespace {

// The joint blocks of both programs are set to this binding point and both passes attach the joint
// buffer to it.
constexpr GLuint kJointBinding = 0;

// The joints' block and the blend of a vertex's four joint matrices, shared by both stages.
#define RB_SKINNING                                                                \
  "layout(location = 3) in uvec4 aJoints;\n"                                       \
  "layout(location = 4) in vec4 aWeights;\n"                                       \
  "layout(std140) uniform Joints { mat4 uJoints[128]; };\n"                        \
  "mat4 Skin() {\n"                                                                \
  "  return aWeights.x * uJoints[aJoints.x] + aWeights.y * uJoints[aJoints.y] +\n" \
  "         aWeights.z * uJoints[aJoints.z] + aWeights.w * uJoints[aJoints.w];\n"  \
  "}\n"

// Joint matrices take bind-pose positions straight to world space, so there is no model matrix.
// The lights come in as uniforms because each item is its own draw. The outputs have the same
// names and types as those of the static pass's vertex shader, as both go to GLLitProgram::Build
// without a fragment shader of their own.
const char* kSkinnedLitVertex =
    "#version 330 core\n"
    "layout(location = 0) in vec3 aPosition;\n"
    "layout(location = 1) in vec3 aNormal;\n"
    "layout(location = 2) in vec2 aUv;\n" RB_SKINNING
    "uniform mat4 uViewProjection;\n"
    "uniform vec4 uUvTransform;  // scale xy, offset zw\n"
    "uniform int uLightCount;\n"
    "uniform ivec4 uLights[4];\n"
    "out vec3 vWorld;\n"
    "out vec3 vNormal;\n"
    "out vec2 vUv;\n"
    "flat out int vLightCount;\n"
    "flat out ivec4 vLights0;\n"
    "flat out ivec4 vLights1;\n"
    "flat out ivec4 vLights2;\n"
    "flat out ivec4 vLights3;\n"
    "void main() {\n"
    "  vLightCount = uLightCount;\n"
    "  vLights0 = uLights[0];\n"
    "  vLights1 = uLights[1];\n"
    "  vLights2 = uLights[2];\n"
    "  vLights3 = uLights[3];\n"
    "  mat4 skin = Skin();\n"
    "  vec4 world = skin * vec4(aPosition, 1.0);\n"
    "  vWorld = world.xyz;\n"
    "  vNormal = mat3(skin) * aNormal;\n"
    "  vUv = aUv * uUvTransform.xy + uUvTransform.zw;\n"
    "  gl_Position = uViewProjection * world;\n"
    "}\n";

// Applies the same skin blend as the lit shader, so a shadow follows the pose of the mesh that
// casts it.
const char* kSkinnedDepthVertex =
    "#version 330 core\n"
    "layout(location = 0) in vec3 aPosition;\n" RB_SKINNING
    "uniform mat4 uLightViewProjection;\n"
    "void main() { gl_Position = uLightViewProjection * Skin() * vec4(aPosition, 1.0); }\n";

#undef RB_SKINNING

// The body is empty because the pipeline writes the depth itself and no colour is needed.
const char* kSkinnedDepthFragment = R"(#version 330 core
void main() {}
)";

// Ties the program's joint block to kJointBinding and leaves that program current; the name serves
// only the error text.
bool BindJointBlock(const GLShader& shader, const char* name) {
  // GLShader hands out uniform locations only; the block index comes from the program in use.
  shader.Use();
  GLint program = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  const GLuint index = glGetUniformBlockIndex(static_cast<GLuint>(program), "Joints");
  if (index == GL_INVALID_INDEX) {
    Log::Error("gl", "{} shader has no joint block", name);
    return false;
  }
  glUniformBlockBinding(static_cast<GLuint>(program), index, kJointBinding);
  return true;
}

}  // namespace

// The shader text spells out 128 as a literal, so kMaxJoints and the block's array size have to
// change together.
static_assert(SkinnedMeshRenderer::kMaxJoints == 128, "the shaders' joint block holds 128");

std::unique_ptr<GLSkinnedPass> GLSkinnedPass::Create() {
  auto lit = GLLitProgram::Build("skinned lit", kSkinnedLitVertex);
  auto depth = GLShader::Build("skinned shadow depth", kSkinnedDepthVertex, kSkinnedDepthFragment);
  // The null checks come first, so the chain stops before BindJointBlock could dereference a
  // program that failed to build.
  if (!lit || !depth || !BindJointBlock(lit->shader(), "skinned lit") ||
      !BindJointBlock(*depth, "skinned shadow depth")) {
    return nullptr;
  }
  return std::unique_ptr<GLSkinnedPass>(new GLSkinnedPass(std::move(lit), std::move(depth)));
}

GLSkinnedPass::GLSkinnedPass(std::unique_ptr<GLLitProgram> lit, std::unique_ptr<GLShader> depth)
    : lit_(std::move(lit)), depth_(std::move(depth)) {
  depthLightViewProjection_ = depth_->Uniform("uLightViewProjection");
  glGenBuffers(1, &jointBlock_);
  glBindBuffer(GL_UNIFORM_BUFFER, jointBlock_);
  // Sized once for the largest mesh, 128 matrices of 64 bytes or 8192 bytes, and refilled from the
  // start for later items. std140 gives a mat4 array a 64-byte stride, so glm matrices can be
  // copied in as they are.
  glBufferData(GL_UNIFORM_BUFFER, SkinnedMeshRenderer::kMaxJoints * sizeof(glm::mat4), nullptr,
               GL_DYNAMIC_DRAW);
  glBindBuffer(GL_UNIFORM_BUFFER, 0);
}

// Needs the GL context to be current. It is defined here because the unique_ptr members need their
// complete types to delete them.
GLSkinnedPass::~GLSkinnedPass() { glDeleteBuffers(1, &jointBlock_); }

void GLSkinnedPass::UploadJoints(const RenderFrame& frame, const SkinnedDrawItem& item) {
  // Consecutive items with the same first joint, such as two sub-meshes of one figure, reuse the
  // matrices already in the buffer.
  if (static_cast<int>(item.firstJoint) == uploadedFirst_) return;
  uploadedFirst_ = static_cast<int>(item.firstJoint);
  glBindBuffer(GL_UNIFORM_BUFFER, jointBlock_);
  glBufferSubData(GL_UNIFORM_BUFFER, 0,
                  static_cast<GLsizeiptr>(item.jointCount * sizeof(glm::mat4)),
                  glm::value_ptr(frame.joints[item.firstJoint]));
  // Clears only the general binding; the indexed one made by glBindBufferBase stays, so the draw
  // still reads the buffer.
  glBindBuffer(GL_UNIFORM_BUFFER, 0);
}

int GLSkinnedPass::DrawRanges(const SkinnedDrawItem& item) {
  const auto& ranges = item.mesh->SubMeshes();
  int triangles = 0;
  auto draw = [&](const SubMesh& range) {
    // The pointer argument is a byte offset into the vertex array's index buffer: a range starting
    // at index 300 begins at byte 1200.
    glDrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<uintptr_t>(range.firstIndex) * sizeof(uint32_t)));
    triangles += static_cast<int>(range.indexCount / 3);
  };
  // A negative subMesh draws the whole mesh; an index past the last range draws nothing and gives
  // 0 triangles.
  if (item.subMesh < 0) {
    for (const SubMesh& range : ranges) draw(range);
  } else if (static_cast<size_t>(item.subMesh) < ranges.size()) {
    draw(ranges[static_cast<size_t>(item.subMesh)]);
  }
  return triangles;
}

// An item is drawn only when its joints are in the frame's list and its mesh's skin fits them.
static bool Drawable(const RenderFrame& frame, const SkinnedDrawItem& item) {
  // UploadJoints relies on these limits to stay inside both frame.joints and the uniform buffer.
  // With firstJoint 100 and jointCount 30, the frame needs at least 130 joints and the mesh's
  // highest joint may be 29.
  return item.mesh && item.mesh->IsSkinned() && item.jointCount > 0 &&
         item.jointCount <= SkinnedMeshRenderer::kMaxJoints &&
         static_cast<size_t>(item.firstJoint) + item.jointCount <= frame.joints.size() &&
         item.mesh->MaxJoint() < static_cast<int>(item.jointCount);
}

GLSkinnedPass::Counts GLSkinnedPass::Draw(const RenderFrame& frame, const QualityLevel& level,
                                          const glm::mat4& viewProj, bool shadows,
                                          const glm::mat4& lightViewProjection,
                                          GLuint shadowTexture, int shadowSize, GLMeshCache& meshes,
                                          GLTextureCache& textures) {
  Counts counts;
  if (frame.skinnedItems.empty()) return counts;
  lit_->BeginFrame(frame, level, viewProj, shadows, lightViewProjection, shadowTexture, shadowSize);
  glBindBufferBase(GL_UNIFORM_BUFFER, kJointBinding, jointBlock_);
  // Skinning keeps the bind pose's winding.
  glFrontFace(GL_CW);
  // The same first joint can stand for other matrices in another frame, so the first item drawn
  // has to upload.
  uploadedFirst_ = -1;
  const Frustum view(viewProj);
  for (const SkinnedDrawItem& item : frame.skinnedItems) {
    if (!Drawable(frame, item) || !view.Touches(item.boundsCentre, item.boundsRadius)) continue;
    const GLMeshCache::GpuMesh* gpu = meshes.Get(item.mesh);
    if (gpu == nullptr) continue;
    UploadJoints(frame, item);
    lit_->SetMaterial(item.material, item.receiveShadows, textures);
    lit_->SetLights(lit_->PickLights(item.boundsCentre, item.boundsRadius));
    glBindVertexArray(gpu->vao);
    counts.triangles += DrawRanges(item);
    counts.drawCalls += item.subMesh < 0 ? static_cast<int>(item.mesh->SubMeshes().size()) : 1;
  }
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
  return counts;
}

int GLSkinnedPass::DrawShadows(const RenderFrame& frame, const glm::mat4& lightViewProjection,
                               GLMeshCache& meshes) {
  if (frame.skinnedItems.empty()) return 0;
  depth_->Use();
  glUniformMatrix4fv(depthLightViewProjection_, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
  glBindBufferBase(GL_UNIFORM_BUFFER, kJointBinding, jointBlock_);
  uploadedFirst_ = -1;
  int drawCalls = 0;
  // Culling uses the light's volume, so a figure outside the camera's view can still cast a shadow
  // into it.
  const Frustum light(lightViewProjection);
  for (const SkinnedDrawItem& item : frame.skinnedItems) {
    if (!item.castShadows || !Drawable(frame, item) ||
        !light.Touches(item.boundsCentre, item.boundsRadius)) {
      continue;
    }
    const GLMeshCache::GpuMesh* gpu = meshes.Get(item.mesh);
    if (gpu == nullptr) continue;
    UploadJoints(frame, item);
    glBindVertexArray(gpu->vao);
    DrawRanges(item);
    drawCalls += item.subMesh < 0 ? static_cast<int>(item.mesh->SubMeshes().size()) : 1;
  }
  glBindVertexArray(0);
  return drawCalls;
}

}  // namespace rb
