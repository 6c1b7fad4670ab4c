#pragma once
#include <cstddef>
#include <glm/glm.hpp>

namespace rb {

/// What the renderer did for the last frame; read by tests, the benchmark and a debug overlay.
struct RenderStats {
  glm::ivec2 viewportSize{0};  ///< 16:9 viewport in drawable pixels
  glm::ivec2 sceneSize{0};     ///< resolution the 3D scene was rendered at
  int msaaSamples = 0;         ///< samples per pixel actually used for the scene
  int shadowMapSize = 0;       ///< 0 when no shadow pass ran
  int drawCalls = 0;           ///< all passes together
  int triangles = 0;           ///< main pass triangles
  int meshUploads = 0;         ///< meshes uploaded (first use or after an edit) this frame
  int textureUploads = 0;      ///< textures uploaded this frame
  size_t cachedMeshes = 0;     ///< meshes held on the GPU after the frame
  size_t cachedTextures = 0;   ///< textures held on the GPU after the frame
  size_t cachedTexts = 0;      ///< rasterised text runs held after the frame
};

}  // namespace rb
