#pragma once
#include <cstdint>
#include <vector>

#include "../core/EngineSystem.h"
#include "FrameSink.h"
#include "RenderAssets.h"
#include "RenderFrame.h"
#include "UiFrameBuilder.h"
#include "UiOverlay.h"

namespace rb {

class Engine;
class UiEventSystem;

/// The engine's render system. Each frame it advances every active particle system (animation
/// step) and then builds a RenderFrame from the world (main camera, lights, render settings, mesh
/// renderers, particles and the UI) and hands it to the sink with the current quality level.
class SceneRenderer : public EngineSystem {
 public:
  /// Builds frames from `engine`'s world for `sink`; button tints come from `events` when given.
  /// None of them is owned; all must outlive this system.
  SceneRenderer(Engine& engine, FrameSink& sink, const UiEventSystem* events = nullptr);

  /// Advances the particle systems by the frame's game time.
  void OnAnimate(float deltaTime) override;
  /// Builds the frame and presents it.
  void OnRender() override;

  /// Draws `overlay` above the UI of every later frame, after the overlays added before it. Not
  /// owned; it must outlive this system.
  void AddOverlay(const UiOverlay& overlay) { overlays_.push_back(&overlay); }

  /// Fills `frame` from the world as it is now.
  void Build(RenderFrame& frame);
  /// The frame built last.
  const RenderFrame& frame() const { return frame_; }

 private:
  void BuildCamera(RenderFrame& frame);
  void BuildLights(RenderFrame& frame);
  void BuildSettings(RenderFrame& frame);
  void BuildItems(RenderFrame& frame);
  void BuildParticles(RenderFrame& frame);

  Engine& engine_;
  FrameSink& sink_;
  RenderAssets assets_;
  UiFrameBuilder ui_;
  RenderFrame frame_;
  std::vector<const UiOverlay*> overlays_;
};

}  // namespace rb
