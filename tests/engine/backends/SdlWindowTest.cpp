/*
 * Opens an offscreen window, switches it to fullscreen and back, and checks that its drawable size
 * follows each change.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <cstdlib>

#include "engine/core/Log.h"

#include "engine/backends/sdl/SdlWindow.h"

namespace rb {
namespace {

TEST(WindowTest, OpensWithItsDrawableSizeAndTogglesFullscreen) {
  // Must come before Create, as SDL chooses the video driver when video starts.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowOptions options;
  options.title = "window test";
  options.width = 400;
  options.height = 300;
  options.vsync = false;
  auto window = SdlWindow::Create(options);
  if (!window) GTEST_SKIP() << "no OpenGL 3.3 context can be made on this machine";
  EXPECT_NE(window->Handle(), nullptr);
  EXPECT_EQ(window->DrawableSize(), glm::ivec2(400, 300));
  EXPECT_FALSE(window->IsFullscreen());
  // Fullscreen covers the display; switching back gives the window its old size again.
  SDL_Rect display;
  // Asks for the display this window is on, because that is the one fullscreen must match in size.
  ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window->Handle()), &display), 0);
  EXPECT_TRUE(window->SetFullscreen(true));
  EXPECT_TRUE(window->IsFullscreen());
  EXPECT_EQ(window->DrawableSize(), glm::ivec2(display.w, display.h));
  EXPECT_TRUE(window->SetFullscreen(false));
  EXPECT_FALSE(window->IsFullscreen());
  EXPECT_EQ(window->DrawableSize(), glm::ivec2(400, 300));
  // There is no result to compare; the call just has to work after the size changes.
  window->Swap();
}

}  // namespace
}  // namespace rb
