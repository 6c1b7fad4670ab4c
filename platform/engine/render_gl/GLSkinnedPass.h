#pragma once
#include <epoxy/gl.h>
#include <glm/glm.hpp>
#include <memory>

#include "engine/render/QualityLevel.h"
#include "engine/render/RenderFrame.h"

namespace rb {

class GLLitProgram;
class GLMeshCache;
class GLShader;
class GLTextureCache;

/// Draws the frame's skinned items, apart from the static meshes' loop: the lit pass with the
/// shared lit shading and the shadow depth pass, each vertex moved by up to four of its item's
/// joint matrices (at most 128 a mesh, uploaded into one uniform block per item); items whose
/// bounding sphere is outside the pass's view are skipped.
class GLSkinnedPass {
 public:
  /// What a lit pass drew.
  struct Counts {
    int drawCalls = 0;
    int triangles = 0;
  };

  /// Builds the shaders and the joint block; logs and returns null on failure.
  static std::unique_ptr<GLSkinnedPass> Create();
  ~GLSkinnedPass();
  GLSkinnedPass(const GLSkinnedPass&) = delete;
  GLSkinnedPass& operator=(const GLSkinnedPass&) = delete;

  /// The lit pass, into the bound target with depth testing on.
  Counts Draw(const RenderFrame& frame, const QualityLevel& level, const glm::mat4& viewProj,
              bool shadows, const glm::mat4& lightViewProjection, GLuint shadowTexture,
              int shadowSize, GLMeshCache& meshes, GLTextureCache& textures);
  /// The shadow casters into the bound depth target; returns the draw calls.
  int DrawShadows(const RenderFrame& frame, const glm::mat4& lightViewProjection,
                  GLMeshCache& meshes);

 private:
  GLSkinnedPass(std::unique_ptr<GLLitProgram> lit, std::unique_ptr<GLShader> depth);
  /// Uploads the joints of `item` unless they are the ones uploaded last.
  void UploadJoints(const RenderFrame& frame, const SkinnedDrawItem& item);
  /// Draws the item's range of its mesh; returns its triangles.
  int DrawRanges(const SkinnedDrawItem& item);

  std::unique_ptr<GLLitProgram> lit_;
  std::unique_ptr<GLShader> depth_;
  int depthLightViewProjection_ = -1;
  GLuint jointBlock_ = 0;
  int uploadedFirst_ = -1;  // first joint of the item uploaded last in this pass
};

}  // namespace rb
