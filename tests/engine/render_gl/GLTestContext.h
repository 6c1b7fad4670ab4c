#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"

#include "engine/backends/sdl/SdlWindow.h"
#include "engine/render_gl/GLRenderer.h"

namespace rb {

/// An offscreen window (SDL's offscreen driver: EGL, no display server) with a renderer, for
/// pixel tests. Null when this machine cannot make a GL 3.3 context.
class GLTestContext {
 public:
  static std::unique_ptr<GLTestContext> Make(int width, int height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions options;
    options.title = "render test";
    options.width = width;
    options.height = height;
    options.vsync = false;
    auto window = SdlWindow::Create(options);
    if (!window) return nullptr;
    auto renderer = GLRenderer::Create(window->DrawableSize());
    if (!renderer) return nullptr;
    auto context = std::make_unique<GLTestContext>();
    context->window = std::move(window);
    context->renderer = std::move(renderer);
    return context;
  }
  // Declared window first so the renderer's GL objects are freed while the context exists.
  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<GLRenderer> renderer;
};

/// Tests that draw into one Width×Height offscreen context shared by the suite, with the log
/// captured; every test is skipped with a message where no context can be made.
template <int Width, int Height>
class GLFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { context_ = GLTestContext::Make(Width, Height).release(); }
  static void TearDownTestSuite() {
    delete context_;
    context_ = nullptr;
  }
  void SetUp() override {
    if (context_ == nullptr) GTEST_SKIP() << "no OpenGL 3.3 context can be made on this machine";
    token_ = Log::Attach(log_);
  }
  static GLRenderer& renderer() { return *context_->renderer; }

  static inline GLTestContext* context_ = nullptr;
  CaptureLogSink log_;
  std::shared_ptr<void> token_;
};

}  // namespace rb
