#pragma once
#include "engine/render/FrameSink.h"
#include "engine/render/ParticleSimulation.h"
#include "engine/render/SceneRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/UiFrameBuilder.h"

namespace rb::test {

/// The scene renderer with the world's UI as its first layer, wired as the game wires them, and
/// the particle simulation for tests that let particles move.
struct TestRenderer {
  TestRenderer(Engine& engine, FrameSink& sink, const UiEventSystem* events = nullptr)
      : particles(engine.context()),
        renderer(engine.context(), engine.assets(), sink),
        ui(engine.world(), renderer.assets(), events) {
    renderer.AddOverlay(ui);
  }
  ParticleSimulation particles;
  SceneRenderer renderer;
  UiFrameBuilder ui;
};

}  // namespace rb::test
