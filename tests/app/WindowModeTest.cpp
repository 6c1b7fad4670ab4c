#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "engine/core/Fullscreen.h"

#include "engine/render/Texture.h"
#include "engine/ui/InputField.h"

#include "app/Application.h"
#include "app/ScenarioRunner.h"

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

TEST_F(WindowModeTest, MinimisingReachesTheAdsSdkAndTypingReachesTheClickedField) {
  Application app(commandLine_);
  ASSERT_TRUE(app.Start());
  if (!app.hasWindow()) GTEST_SKIP() << "no offscreen GL window on this machine";
  auto push = [&app](SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    app.StepFrame();
  };
  // Each window event in turn and the app state the ads SDK holds after it: clicking another
  // window only moves the focus; minimising or hiding the window is going to the background.
  const struct {
    SDL_WindowEventID event;
    AppState state;
  } steps[] = {
      {SDL_WINDOWEVENT_FOCUS_LOST, AppState::Foreground},
      {SDL_WINDOWEVENT_FOCUS_GAINED, AppState::Foreground},
      {SDL_WINDOWEVENT_MINIMIZED, AppState::Background},
      {SDL_WINDOWEVENT_RESTORED, AppState::Foreground},
      {SDL_WINDOWEVENT_HIDDEN, AppState::Background},
      {SDL_WINDOWEVENT_SHOWN, AppState::Foreground},
  };
  for (const auto& step : steps) {
    SDL_Event window{};
    window.type = SDL_WINDOWEVENT;
    window.window.event = static_cast<Uint8>(step.event);
    push(window);
    EXPECT_EQ(app.ads().sdk().AppStates().State(), step.state)
        << "after window event " << static_cast<int>(step.event);
  }

  // The showcase's name field spans about x 28..332, y 454..490 from the window's top-left.
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.x = 100;
  click.button.y = 470;
  push(click);
  click.type = SDL_MOUSEBUTTONUP;
  push(click);
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  std::snprintf(typed.text.text, sizeof typed.text.text, "%s", "Ana");
  push(typed);
  auto* field = app.engine().world().FindByPath("Canvas/Panel/Name")->GetComponent<InputField>();
  EXPECT_EQ(field->text(), "Ana");
}

// The frame is drawn at the window's size as it is, whether or not an event told of a change:
// without a window manager a fullscreen switch may leave the window as it was, unannounced.
TEST_F(WindowModeTest, EachFrameIsDrawnAtTheWindowsCurrentSize) {
  Application app(commandLine_);
  ASSERT_TRUE(app.Start());
  if (!app.hasWindow()) GTEST_SKIP() << "no offscreen GL window on this machine";
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  ASSERT_NE(window, nullptr);
  auto frameSize = [&] {
    app.StepFrame();
    std::string error;
    EXPECT_TRUE(app.WriteScreenshot(dir_ / "frame.png", error)) << error;
    auto shot = Texture::Load((dir_ / "frame.png").string());
    return shot ? glm::ivec2(shot->Width(), shot->Height()) : glm::ivec2(0);
  };
  auto drawableSize = [&] {
    glm::ivec2 size(0);
    SDL_GL_GetDrawableSize(window, &size.x, &size.y);
    return size;
  };
  auto resizeUnannounced = [&](int width, int height) {
    SDL_SetWindowSize(window, width, height);
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
  };
  auto pressF11 = [] {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F11;
    ASSERT_EQ(SDL_PushEvent(&key), 1) << SDL_GetError();
  };

  EXPECT_EQ(frameSize(), glm::ivec2(1280, 720));
  resizeUnannounced(960, 540);
  EXPECT_EQ(frameSize(), glm::ivec2(960, 540));
  resizeUnannounced(1280, 720);
  EXPECT_EQ(frameSize(), glm::ivec2(1280, 720));
  // F11 to fullscreen and back: whatever size the window ends up with, the frame has it.
  for (const char* mode : {"fullscreen", "windowed again"}) {
    pressF11();
    const glm::ivec2 frame = frameSize();
    EXPECT_EQ(frame, drawableSize()) << mode;
  }
}

TEST_F(WindowModeTest, AFullScreenAdIsAnOverlayThatWaitsForThePlayerToCloseIt) {
  commandLine_.scene.reset();  // the real start: splash, app-open ad, main scene
  commandLine_.scenario = dir_ / "ads.scenario";
  const std::filesystem::path shot = dir_ / "interstitial.png";
  // The close control's centre is (1006, 144) from the top-left: y 576 from the bottom.
  std::ofstream(*commandLine_.scenario)
      << "wait 8\n"
         "expect ad showing appopen\n"
         "expect scene 0\n"
         "pointer move 1006 576\n"
         "pointer down 1006 576\n"
         "frames 1\n"
         "pointer up 1006 576\n"
         "wait 1\n"
         "expect ad none appopen\n"
         "expect scene 1\n"
         "call Canvas/Developer DeveloperPanel.Toggle\n"
         "click Canvas/Developer/Panel/InterstitialButton\n"
         "wait 1\n"
         "expect ad showing interstitial\n"
         "screenshot "
      << shot.string() << "\n";
  Application app(commandLine_);
  ASSERT_TRUE(app.Start());
  if (!app.hasWindow()) GTEST_SKIP() << "no offscreen GL window on this machine";
  ScenarioRunner runner(app);
  ASSERT_EQ(runner.Run(*commandLine_.scenario), 0);

  auto picture = Texture::Load(shot.string());
  ASSERT_TRUE(picture);
  // The panel's gold header behind "Advertisement" and the dimmed game beside the panel.
  glm::u8vec4 header = picture->Pixel(260, 130);
  EXPECT_GT(header.r, 150);
  EXPECT_GT(header.r, header.b + 100);
  glm::u8vec4 dimmed = picture->Pixel(100, 360);
  EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 3 * 70);
}

// The press that closes a full-screen ad is the ad's: the menu beneath does not also take it
// (Escape there would ask "Quit Ringbound?"), whether it comes from the keyboard or a gamepad.
TEST_F(WindowModeTest, ThePressThatClosesAFullScreenAdDoesNotReachTheScreenBeneath) {
  commandLine_.scene.reset();
  commandLine_.scenario = dir_ / "close.scenario";
  std::ofstream scenario(*commandLine_.scenario);
  scenario << "ads appopen nofill\n"
              "wait 3\n"
              "expect scene 1\n";
  for (const char* key : {"escape", "pad b"}) {
    scenario << "call AdsManager AdsManager.ShowInterstitialAd\n"
                "wait 0.5\n"
                "expect ad showing interstitial\n"
                "key tap " << key << "\n"
                "wait 0.5\n"
                "expect ad none interstitial\n"
                "expect inactive Canvas/MainMenu/QuitQuestion\n"
                "expect active Canvas/MainMenu\n"
                "wait 1\n";
  }
  // With no ad on screen the same press reaches the menu.
  scenario << "key tap escape\n"
              "frames 2\n"
              "expect active Canvas/MainMenu/QuitQuestion\n";
  scenario.close();
  Application app(commandLine_);
  ASSERT_TRUE(app.Start());
  if (!app.hasWindow()) GTEST_SKIP() << "no offscreen GL window on this machine";
  ScenarioRunner runner(app);
  EXPECT_EQ(runner.Run(*commandLine_.scenario), 0);
}

// Every 3D set (the menu's fighter stand, the fighter screen's stage, a battle's stage) has its own
// sun. A set that leaves the screen takes its sun with it in that same frame, so no frame holds
// two suns of which the renderer would draw one (going back from the fighter screen to the menu
// did).
TEST_F(WindowModeTest, ASetThatLeavesTheScreenTakesItsSunAlong) {
  commandLine_.scene = "main";
  commandLine_.scenario = dir_ / "suns.scenario";
  std::ofstream(*commandLine_.scenario) << "frames 2\n"
                                           "click Canvas/MainMenu/FightersButton\n"
                                           "wait 1.2\n"
                                           "expect active Canvas/CharacterSelection\n"
                                           "key tap escape\n"
                                           "wait 1.2\n"
                                           "expect active Canvas/MainMenu\n"
                                           "expect nolog \"only one directional light\"\n";
  Application app(commandLine_);
  ASSERT_TRUE(app.Start());
  if (!app.hasWindow()) GTEST_SKIP() << "no offscreen GL window on this machine";
  ScenarioRunner runner(app);
  EXPECT_EQ(runner.Run(*commandLine_.scenario), 0);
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

TEST_F(WindowModeTest, TheWindowIsTheGamesFullscreenSwitchWhileItLives) {
  {
    Application app(commandLine_);
    ASSERT_TRUE(app.Start());
    if (!app.hasWindow()) GTEST_SKIP() << "no offscreen GL window on this machine";
    EXPECT_FALSE(Fullscreen::IsOn());
    Fullscreen::Set(true);
    EXPECT_TRUE(Fullscreen::IsOn());
    Fullscreen::Set(false);
    EXPECT_FALSE(Fullscreen::IsOn());
    Fullscreen::Set(true);
  }
  // The window has gone: asking does nothing and reads as windowed.
  EXPECT_FALSE(Fullscreen::IsOn());
  Fullscreen::Set(true);
  EXPECT_FALSE(Fullscreen::IsOn());
}

// --fullscreen and --windowed choose the window's first mode (windowed when neither is given);
// the window's icon comes from the content folder.
TEST_F(WindowModeTest, TheWindowOpensInTheModeAskedForWithItsIcon) {
  const struct {
    std::optional<bool> asked;
    bool fullscreen;
  } cases[] = {{std::nullopt, false}, {true, true}, {false, false}};
  for (const auto& c : cases) {
    commandLine_.fullscreen = c.asked;
    Application app(commandLine_);
    ASSERT_TRUE(app.Start());
    if (!app.hasWindow()) GTEST_SKIP() << "no offscreen GL window on this machine";
    EXPECT_EQ(Fullscreen::IsOn(), c.fullscreen) << c.asked.value_or(false);
    EXPECT_FALSE(app.log().Contains(Application::kWindowIcon));
  }
}

}  // namespace
}  // namespace rb
