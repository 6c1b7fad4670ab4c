#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <SDL.h>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Fullscreen.h"

#include "engine/render/Texture.h"

#include "fighting/Controls.h"

#include "app/Application.h"

namespace rb {
namespace {

// The app with its own data folder (so its settings file is <data>/config/settings.json, never
// the player's), headless or in the offscreen window.
class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must be set before the app starts SDL video, because the driver is chosen at that moment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    dir_ = std::filesystem::temp_directory_path() /
           ("rb-settings-test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    commandLine_.scene = "showcase";
    commandLine_.dataDir = dir_ / "data";
  }
  void TearDown() override {
    // Otherwise a test that binds "confirm" to "k" would leave that binding to the tests after it.
    ControlBindings::Active() = ControlBindings::Defaults();
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path SettingsPath() const { return dir_ / "data" / "config" / "settings.json"; }
  void WriteSettings(const std::string& text) {
    std::filesystem::create_directories(SettingsPath().parent_path());
    std::ofstream(SettingsPath()) << text;
  }
  nlohmann::json ReadSettings() const {
    std::ifstream in(SettingsPath());
    // With exceptions off, a missing or broken file gives a discarded value instead of a throw,
    // and is_object() is false for it.
    return nlohmann::json::parse(in, nullptr, false);
  }

  std::filesystem::path dir_;
  CommandLine commandLine_;
};

TEST_F(SettingsFileTest, ADamagedFileIsOneLogLineAndTheGameStartsOnDefaults) {
  // The text breaks off inside an array, so it cannot be parsed as JSON.
  WriteSettings("{\"window\": [broken");
  commandLine_.headless = true;
  Application app(commandLine_);
  ASSERT_TRUE(app.Start());
  EXPECT_EQ(app.log().Count("is damaged (not a JSON object); using the default settings"), 1);
  EXPECT_TRUE(app.config().values().vsync);
  EXPECT_EQ(ControlBindings::Active().Find("confirm")->keys, std::vector<std::string>{"return"});
  app.StepFrame();
  app.Shutdown();
  // Quitting wrote a whole file again.
  EXPECT_TRUE(ReadSettings().is_object());
}

TEST_F(SettingsFileTest, BindingsFromTheFileDriveTheMenus) {
  WriteSettings(R"({"bindings": {"confirm": {"keys": ["k"], "pads": ["pad a"]}}})");
  commandLine_.headless = true;
  Application app(commandLine_);
  ASSERT_TRUE(app.Start());
  // A queued key is seen by the next StepFrame, so each check follows a step.
  app.engine().input().QueueKey("k", true);
  app.StepFrame();
  EXPECT_TRUE(app.engine().input().GetButtonDown("Submit"));
  app.engine().input().QueueKey("k", false);
  // The file's key list replaces the default one rather than adding to it: "return", the default
  // for confirm, must no longer submit once "k" is bound.
  app.engine().input().QueueKey("return", true);
  app.StepFrame();
  EXPECT_FALSE(app.engine().input().GetButton("Submit"));
}

TEST_F(SettingsFileTest, TheWindowOpensAsItWasLeftAndQuitRemembersIt) {
  WriteSettings(R"({"window": {"width": 800, "height": 450, "fullscreen": false}})");
  {
    // The inner scope destroys the first app before the second one starts on the same data folder.
    Application app(commandLine_);
    ASSERT_TRUE(app.Start());
    if (!app.hasWindow()) GTEST_SKIP() << "no offscreen GL window on this machine";
    ASSERT_TRUE(app.windowPlacement());
    EXPECT_EQ(app.windowPlacement()->width, 800);
    EXPECT_EQ(app.windowPlacement()->height, 450);
    app.StepFrame();
    app.Shutdown();
  }
  const nlohmann::json saved = ReadSettings();
  EXPECT_EQ(saved["window"]["width"], 800);
  EXPECT_EQ(saved["window"]["height"], 450);
  EXPECT_EQ(saved["window"]["fullscreen"], false);
  // The file written above had no position, so "x" can only come from the save.
  EXPECT_TRUE(saved["window"].contains("x"));
  // The next start opens it the same size.
  Application again(commandLine_);
  ASSERT_TRUE(again.Start());
  EXPECT_EQ(again.windowPlacement()->width, 800);
  EXPECT_EQ(again.windowPlacement()->height, 450);
}

TEST_F(SettingsFileTest, AResizedWindowIsSavedOnceItKeepsStill) {
  Application app(commandLine_);
  ASSERT_TRUE(app.Start());
  if (!app.hasWindow()) GTEST_SKIP() << "no offscreen GL window on this machine";
  // The place the window opened at is written once, after it has kept still for a second.
  for (int i = 0; i < 61; ++i) app.StepFrame();
  // Fixes the starting point: the opening width is already on disk, so a later 900 must come from
  // the resize.
  ASSERT_EQ(ReadSettings()["window"]["width"], 1280);
  // The app's window is reached through the GL context that is current on this thread.
  SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 900, 500);
  for (int i = 0; i < 30; ++i) app.StepFrame();
  EXPECT_EQ(ReadSettings()["window"]["width"], 1280) << "not while it may still be moving";
  // 30 + 31 frames make 61 since the resize, the same count that was enough for the opening place.
  for (int i = 0; i < 31; ++i) app.StepFrame();
  EXPECT_EQ(ReadSettings()["window"]["width"], 900);
  EXPECT_EQ(ReadSettings()["window"]["height"], 500);
}

TEST_F(SettingsFileTest, F12WritesAScreenshotIntoTheDataFolder) {
  Application app(commandLine_);
  ASSERT_TRUE(app.Start());
  if (!app.hasWindow()) GTEST_SKIP() << "no offscreen GL window on this machine";
  app.StepFrame();
  app.StepFrame();
  app.engine().input().QueueKey("f12", true);
  app.StepFrame();
  app.engine().input().QueueKey("f12", false);
  app.StepFrame();
  std::vector<std::filesystem::path> shots;
  for (const auto& entry : std::filesystem::directory_iterator(app.ScreenshotDirectory())) {
    shots.push_back(entry.path());
  }
  // Stops the test here if there is no picture, since shots[0] is read next.
  ASSERT_EQ(shots.size(), 1u);
  const std::string name = shots[0].filename().string();
  // ringbound-YYYYMMDD-HHMMSS.png
  EXPECT_EQ(name.size(), std::string("ringbound-20261224-191500.png").size()) << name;
  EXPECT_EQ(name.rfind("ringbound-", 0), 0u) << name;
  EXPECT_EQ(shots[0].extension(), ".png");
  // Loading the file back shows that it is a readable picture and not just a file with the right
  // name.
  auto picture = Texture::Load(shots[0].string());
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 1280);
  EXPECT_TRUE(app.log().Contains("screenshot saved to " + shots[0].string()));
}

TEST_F(SettingsFileTest, F10TogglesTheFrameRateOverlayAndKeepsIt) {
  Application app(commandLine_);
  ASSERT_TRUE(app.Start());
  if (!app.hasWindow()) GTEST_SKIP() << "no offscreen GL window on this machine";
  EXPECT_FALSE(app.config().values().fpsOverlay);
  app.engine().input().QueueKey("f10", true);
  app.StepFrame();
  app.engine().input().QueueKey("f10", false);
  app.StepFrame();
  EXPECT_TRUE(app.config().values().fpsOverlay);
  // Read while the app is still running, so the change must have been saved without waiting for
  // quit.
  EXPECT_EQ(ReadSettings()["fpsOverlay"], true);
}

// A hand-edited file nested far deeper than settings ever are is refused as it is read: the game
// starts on the defaults with one line, and the quit writes a good file over it.
TEST_F(SettingsFileTest, ADeeplyNestedFileIsRefusedAndReplacedAtQuit) {
  for (const int depth : {60'000, 100'000}) {
    WriteSettings("{\"bindings\": " + std::string(depth, '[') + std::string(depth, ']') + "}");
    commandLine_.headless = true;
    Application app(commandLine_);
    ASSERT_TRUE(app.Start()) << depth;
    EXPECT_EQ(app.log().Count("is damaged (not a JSON object); using the default settings"), 1)
        << depth;
    app.StepFrame();
    app.Shutdown();
    EXPECT_TRUE(ReadSettings().is_object()) << depth;
  }
}

// What is not a regular file is not read: a link to an endless device and a FIFO nobody writes
// give one line and the defaults at once.
TEST_F(SettingsFileTest, ALinkToADeviceOrAFifoIsNotRead) {
  for (const bool fifo : {false, true}) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(SettingsPath().parent_path());
    if (fifo) {
      ASSERT_EQ(::mkfifo(SettingsPath().c_str(), 0600), 0);
    } else {
      std::filesystem::create_symlink("/dev/zero", SettingsPath());
    }
    commandLine_.headless = true;
    Application app(commandLine_);
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(app.log().Count("settings.json is not a regular file; using the default settings"), 1)
        << (fifo ? "fifo" : "/dev/zero");
    EXPECT_TRUE(app.config().values().vsync);
  }
}

// A size no window can have is refused with a line (the game opens its usual window), and the
// quit writes the window's real size, never the bad one.
TEST_F(SettingsFileTest, AWindowSizeNoWindowCanHaveIsRefusedAndNotWrittenBack) {
  WriteSettings(R"({"window": {"width": 20000, "height": 450, "fullscreen": false}})");
  {
    commandLine_.headless = true;
    Application app(commandLine_);
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(app.log().Count("the window size 20000x450 is not one a window can have"), 1);
    EXPECT_EQ(app.config().values().window.width, 1280);
    app.Shutdown();
  }
  EXPECT_EQ(ReadSettings()["window"]["width"], 1280);
  commandLine_.headless = false;
  Application app(commandLine_);
  ASSERT_TRUE(app.Start());
  if (!app.hasWindow()) GTEST_SKIP() << "no offscreen GL window on this machine";
  EXPECT_EQ(app.windowPlacement()->width, 1280);
}

// A settings write cut short by a kill leaves its temporary file; the next start removes those
// of runs that have ended and leaves a running game's alone.
TEST_F(SettingsFileTest, TemporariesOfEndedRunsAreRemovedAtStart) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  const std::filesystem::path folder = SettingsPath().parent_path();
  const std::filesystem::path ended = folder / ("settings.json.tmp" + std::to_string(child));
  const std::filesystem::path running =
      folder / ("settings.json.tmp" + std::to_string(::getppid()));
  WriteSettings("{}");
  std::ofstream(ended) << "{\"vsync\": fa";
  std::ofstream(running) << "{\"vsync\": fa";
  commandLine_.headless = true;
  Application app(commandLine_);
  ASSERT_TRUE(app.Start());
  EXPECT_FALSE(std::filesystem::exists(ended));
  EXPECT_TRUE(std::filesystem::exists(running));
  EXPECT_EQ(app.log().Count("left by a run that ended while saving"), 1);
}

// --fullscreen and --windowed hold for the run: the file keeps the player's own choice, which
// only a switch made while the game runs changes.
TEST_F(SettingsFileTest, TheCommandLinesWindowModeIsNotSaved) {
  WriteSettings(R"({"window": {"width": 800, "height": 450, "fullscreen": false}})");
  {
    commandLine_.fullscreen = true;
    Application app(commandLine_);
    ASSERT_TRUE(app.Start());
    if (!app.hasWindow()) GTEST_SKIP() << "no offscreen GL window on this machine";
    ASSERT_TRUE(Fullscreen::IsOn());
    for (int i = 0; i < 70; ++i) app.StepFrame();
    app.Shutdown();
  }
  EXPECT_EQ(ReadSettings()["window"]["fullscreen"], false);
  EXPECT_EQ(ReadSettings()["window"]["width"], 800);
  // Opened windowed by --windowed, switched to fullscreen by the player: that is kept.
  commandLine_.fullscreen = false;
  Application app(commandLine_);
  ASSERT_TRUE(app.Start());
  Fullscreen::Set(true);
  app.StepFrame();
  EXPECT_EQ(ReadSettings()["window"]["fullscreen"], true);
}

}  // namespace
}  // namespace rb
