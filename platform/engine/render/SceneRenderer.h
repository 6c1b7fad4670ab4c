#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/EngineSystem.h"

#include "engine/render/FrameSink.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/UiOverlay.h"

namespace rb {

class AssetCache;
class World;
struct EngineContext;

/// The engine's render system. Each frame it builds a RenderFrame from the world (main camera,
/// lights, render settings, mesh renderers, skinned mesh renderers, particles and the UI layers)
/// and hands it to the sink with the current quality level. It only reads the world
/// (ParticleSimulation moves the particles), so a run without a screen leaves it out.
class SceneRenderer : public EngineSystem {
 public:
  /// Builds frames from the world of `context` for `sink`, loading meshes and textures through
  /// `assets`. None of them is owned; all must outlive this system.
  SceneRenderer(const EngineContext& context, AssetCache& assets, FrameSink& sink);

  /// Builds the frame and presents it.
  void OnRender() override;

  /// Draws `overlay` into the UI of every later frame, above the layers added before it (the
  /// world's UI first, then the ads on screen, say). Not owned; it must outlive this system.
  void AddOverlay(UiOverlay& overlay) { overlays_.push_back(&overlay); }

  /// Fills `frame` from the world as it is now.
  void Build(RenderFrame& frame);
  /// The frame built last.
  const RenderFrame& frame() const { return frame_; }
  /// The meshes and textures frames draw with (UI layers look their sprites up here).
  RenderAssets& assets() { return assets_; }

 private:
  void BuildCamera(RenderFrame& frame);
  void BuildLights(RenderFrame& frame);
  void BuildSettings(RenderFrame& frame);
  void BuildItems(RenderFrame& frame);
  void BuildSkinnedItems(RenderFrame& frame);
  void BuildParticles(RenderFrame& frame);
  /// Takes over the frame's debug lines and empties the buffer for the next frame.
  void BuildLines(RenderFrame& frame);

  const EngineContext& context_;
  World& world_;
  FrameSink& sink_;
  RenderAssets assets_;
  RenderFrame frame_;
  std::vector<UiOverlay*> overlays_;
};

}  // namespace rb
