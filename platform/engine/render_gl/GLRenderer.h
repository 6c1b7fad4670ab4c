#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

#include "engine/render/QualityLevel.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderStats.h"
#include "engine/render/Texture.h"

namespace rb {

class GLMeshCache;
class GLParticlePass;
class GLDebugLinePass;
class GLRenderTarget;
class GLShadowMap;
class GLSkinnedPass;
class GLStaticPass;
class GLTextCache;
class GLTextureCache;
class GLUiPass;

/// Forward OpenGL 3.3 renderer. Per frame: shadow depth pass (when the level has shadows), lit
/// scene (Blinn-Phong sun + point lights, ambient, specular, linear fog, textures; the static
/// meshes through GLStaticPass, then the skinned ones through GLSkinnedPass) into an
/// offscreen target at the level's resolution scale and sample count, particles, debug lines,
/// then a resolve and scale into the letterboxed 16:9 viewport, the UI pass, and a copy to the
/// window.
/// Needs a current OpenGL 3.3 context (the window's), which must outlive it.
class GLRenderer {
 public:
  /// The font used for UI text unless another is given.
  static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  /// The font of monospaced UI text (tables).
  static constexpr const char* kMonoFontPath =
      "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

  /// Builds shaders and buffers in the current context for a drawable of `drawableSize` pixels;
  /// logs and returns null on failure.
  static std::unique_ptr<GLRenderer> Create(glm::ivec2 drawableSize,
                                            const std::string& fontPath = kDefaultFontPath);
  ~GLRenderer();
  GLRenderer(const GLRenderer&) = delete;
  GLRenderer& operator=(const GLRenderer&) = delete;

  /// Tells the renderer the window's new drawable size (after a resize or fullscreen switch).
  void SetDrawableSize(glm::ivec2 size);
  /// Draws one frame into the window's back buffer (the window swaps it to show it).
  void Render(const RenderFrame& frame, const QualityLevel& level);
  /// The last rendered frame as an image (top row first, drawable size); nothing before the first.
  std::optional<Texture> ReadFrame() const;
  /// Writes the last rendered frame as a PNG; logs and returns false on failure.
  bool WriteScreenshot(const std::string& path) const;
  /// Blocks until the GPU has finished every command issued so far.
  void Finish() const;
  /// What the last Render did.
  const RenderStats& Stats() const { return stats_; }

 private:
  GLRenderer(glm::ivec2 drawableSize, const std::string& fontPath,
             std::unique_ptr<GLStaticPass> statics, std::unique_ptr<GLSkinnedPass> skinned,
             std::unique_ptr<GLParticlePass> particles, std::unique_ptr<GLUiPass> ui,
             std::unique_ptr<GLDebugLinePass> lines);
  bool RenderShadows(const RenderFrame& frame, const QualityLevel& level, float aspect,
                     glm::mat4& lightViewProjection);
  void DrawItems(const RenderFrame& frame, const QualityLevel& level, const glm::mat4& viewProj,
                 bool shadows, const glm::mat4& lightViewProjection);
  void LogOnce(const std::string& message);

  // GL objects are held through pointers so this header needs no GL declarations.
  glm::ivec2 drawable_;
  std::unique_ptr<GLMeshCache> meshes_;
  std::unique_ptr<GLTextureCache> textures_;
  std::unique_ptr<GLTextCache> text_;
  std::unique_ptr<GLStaticPass> statics_;
  std::unique_ptr<GLSkinnedPass> skinned_;
  std::unique_ptr<GLParticlePass> particles_;
  std::unique_ptr<GLUiPass> ui_;
  std::unique_ptr<GLDebugLinePass> lines_;
  std::unique_ptr<GLRenderTarget> scene_;
  std::unique_ptr<GLRenderTarget> resolve_;
  std::unique_ptr<GLRenderTarget> final_;
  std::unique_ptr<GLShadowMap> shadow_;
  int maxSamples_ = 1;
  uint64_t frameNumber_ = 0;
  RenderStats stats_;
  std::unordered_set<std::string> logged_;
};

}  // namespace rb
