#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "Application.h"
#include "ScenarioRunner.h"
#include "render/Texture.h"

namespace rb {
namespace {

// Runs the showcase in an offscreen window (no display server needed) and reads the picture back.
class WindowModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    dir_ = std::filesystem::temp_directory_path() /
           ("rb-window-test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    commandLine_.scene = "showcase";
    commandLine_.dataDir = dir_ / "data";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_;
  CommandLine commandLine_;
};

TEST_F(WindowModeTest, ScreenshotFlagWritesTheRequestedFrame) {
  commandLine_.frames = 3;
  commandLine_.screenshot = dir_ / "shot.png";
  Application app(commandLine_);
  ASSERT_TRUE(app.Start());
  if (!app.hasWindow()) GTEST_SKIP() << "no offscreen GL window on this machine";
  ASSERT_EQ(app.Run(), 0);
  EXPECT_EQ(app.engine().time().frameCount, 3u);
  auto shot = Texture::Load(commandLine_.screenshot->string());
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->Width(), 1280);
  ASSERT_EQ(shot->Height(), 720);
  // The "Sparks on" button (green, top-left 28, 566 in reference pixels) and the sky above the
  // scene (light blue).
  glm::u8vec4 button = shot->Pixel(40, 580);
  EXPECT_GT(button.g, button.r + 50);
  EXPECT_GT(button.g, button.b + 30);
  glm::u8vec4 sky = shot->Pixel(640, 120);
  EXPECT_GT(sky.b, sky.r + 40);
  EXPECT_GT(sky.b, 150);
}

TEST_F(WindowModeTest, ScenarioScreenshotCommandWorksWithAWindow) {
  commandLine_.scenario = dir_ / "shot.scenario";
  std::ofstream(*commandLine_.scenario)
      << "frames 2\nscreenshot " << (dir_ / "a.png").string() << "\n";
  Application app(commandLine_);
  ASSERT_TRUE(app.Start());
  if (!app.hasWindow()) GTEST_SKIP() << "no offscreen GL window on this machine";
  ScenarioRunner runner(app);
  EXPECT_EQ(runner.Run(*commandLine_.scenario), 0);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "a.png"));
}

TEST_F(WindowModeTest, ScenarioScreenshotCommandFailsHeadless) {
  commandLine_.headless = true;
  commandLine_.scenario = dir_ / "shot.scenario";
  std::ofstream(*commandLine_.scenario)
      << "frames 1\nscreenshot " << (dir_ / "a.png").string() << "\n";
  Application app(commandLine_);
  ASSERT_TRUE(app.Start());
  ScenarioRunner runner(app);
  testing::internal::CaptureStderr();
  EXPECT_EQ(runner.Run(*commandLine_.scenario), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("this run is headless"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "a.png"));
}

}  // namespace
}  // namespace rb
