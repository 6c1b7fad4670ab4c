#pragma once
#include <cstdlib>
#include <memory>

#include "render/gl/GLRenderer.h"
#include "render/gl/Window.h"

namespace rb {

/// An offscreen window (SDL's offscreen driver: EGL, no display server) with a renderer, for
/// pixel tests. Null when this machine cannot make a GL 3.3 context.
class GLTestContext {
 public:
  static std::unique_ptr<GLTestContext> Make(int width, int height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto window = Window::Create({"render test", width, height, false});
    if (!window) return nullptr;
    auto renderer = GLRenderer::Create(*window);
    if (!renderer) return nullptr;
    auto context = std::make_unique<GLTestContext>();
    context->window = std::move(window);
    context->renderer = std::move(renderer);
    return context;
  }
  // Declared window first so the renderer's GL objects are freed while the context exists.
  std::unique_ptr<Window> window;
  std::unique_ptr<GLRenderer> renderer;
};

}  // namespace rb
