#pragma once
#include <epoxy/gl.h>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/render/QualityLevel.h"
#include "engine/render/RenderFrame.h"

namespace rb {

class GLInstanceBuffer;
class GLLitProgram;
class GLMeshCache;
class GLShader;
class GLTextureCache;

/// Draws the frame's static items (RenderFrame::items): the lit pass and the shadow depth pass.
/// Each pass skips the items whose bounding sphere is outside its view (the camera's, the light's)
/// and draws the rest instanced: one draw a mesh range for all items of the same mesh and look
/// (material, shadow receiving and winding), their transforms and point lights instanced
/// attributes from one buffer a pass.
class GLStaticPass {
 public:
  /// What a pass drew.
  struct Counts {
    int drawCalls = 0;
    int triangles = 0;
  };

  /// Builds the shaders and the instance buffer; logs and returns null on failure.
  static std::unique_ptr<GLStaticPass> Create();
  ~GLStaticPass();
  GLStaticPass(const GLStaticPass&) = delete;
  GLStaticPass& operator=(const GLStaticPass&) = delete;

  /// The lit pass, into the bound target with depth testing on.
  Counts Draw(const RenderFrame& frame, const QualityLevel& level, const glm::mat4& viewProj,
              bool shadows, const glm::mat4& lightViewProjection, GLuint shadowTexture,
              int shadowSize, GLMeshCache& meshes, GLTextureCache& textures);
  /// Widens [lo, hi] over the bounding spheres of the shadow casters; whether there is one.
  bool AddCasterBounds(const RenderFrame& frame, glm::vec3& lo, glm::vec3& hi) const;
  /// The shadow casters into the bound depth target; returns the draw calls.
  int DrawShadows(const RenderFrame& frame, const glm::mat4& lightViewProjection,
                  GLMeshCache& meshes);

 private:
  struct Instance;
  struct Entry;
  struct Run;
  GLStaticPass(std::unique_ptr<GLLitProgram> lit, std::unique_ptr<GLShader> depth);
  /// Whether the item has a mesh with the sub-mesh it asks for (logged once when not).
  bool Drawable(const DrawItem& item);
  /// Puts the items touching the view of `viewProj` into entries_, grouped into runs_ that can be
  /// drawn together (`withLook`: same look too, not only the same mesh range), nearest run first.
  void Gather(const RenderFrame& frame, const glm::mat4& viewProj, bool castersOnly, bool withLook);
  /// Uploads the transforms and lights of entries_ in their order.
  void UploadInstances();
  /// Points the bound vertex array's instanced attributes at the instances from `first` on.
  void BindInstances(size_t first);
  /// Draws a run's entries as instances of their mesh range; returns the calls.
  int DrawRun(const Run& run, GLMeshCache& meshes, int* triangles);

  std::unique_ptr<GLLitProgram> lit_;
  std::unique_ptr<GLShader> depth_;
  std::unique_ptr<GLInstanceBuffer> instances_;
  int depthLightViewProjection_ = -1;
  std::vector<Entry> entries_;
  std::vector<Run> runs_;
  std::vector<Instance> instanceData_;
  std::unordered_set<std::string> logged_;
};

}  // namespace rb
