#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"

#include "engine/backends/sdl/SdlWindow.h"

namespace rb {
namespace {

TEST(WindowTest, OpensWithItsDrawableSizeAndTogglesFullscreen) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  auto window = SdlWindow::Create({"window test", 400, 300, false});
  if (!window) GTEST_SKIP() << "no OpenGL 3.3 context can be made on this machine";
  EXPECT_NE(window->Handle(), nullptr);
  EXPECT_EQ(window->DrawableSize(), glm::ivec2(400, 300));
  EXPECT_FALSE(window->IsFullscreen());
  EXPECT_TRUE(window->SetFullscreen(true));
  EXPECT_TRUE(window->IsFullscreen());
  EXPECT_TRUE(window->SetFullscreen(false));
  EXPECT_FALSE(window->IsFullscreen());
  window->Swap();
}

}  // namespace
}  // namespace rb
