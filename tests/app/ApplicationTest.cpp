#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "engine/render/ParticleSystem.h"
#include "engine/store/PrefsStore.h"

#include "app/Application.h"
#include "app/QuitSignal.h"

namespace rb {
namespace {

TEST(ApplicationTest, HeadlessRunsTakeTheQualityFlagAndRefuseScreenshots) {
  CommandLine cl;
  cl.headless = true;
  cl.scene = "extra";
  cl.quality = 1;
  cl.dataDir =
      std::filesystem::temp_directory_path() / ("rb-app-test-" + std::to_string(::getpid()));
  Application app(cl);
  ASSERT_TRUE(app.Start());
  app.StepFrame();
  EXPECT_FALSE(app.hasWindow());
  EXPECT_EQ(app.engine().quality().level(), 1);
  std::string error;
  EXPECT_FALSE(app.WriteScreenshot("/tmp/never.png", error));
  EXPECT_NE(error.find("headless"), std::string::npos);
  app.Shutdown();
  std::filesystem::remove_all(*cl.dataDir);
}

TEST(ApplicationTest, HeadlessRunsBuildNoFrameButParticlesStillMove) {
  CommandLine cl;
  cl.headless = true;
  cl.scene = "showcase";
  cl.dataDir =
      std::filesystem::temp_directory_path() / ("rb-app-particles-" + std::to_string(::getpid()));
  Application app(cl);
  ASSERT_TRUE(app.Start());
  auto* sparks = app.engine().world().FindByPath("Sparks")->GetComponent<ParticleSystem>();
  ASSERT_NE(sparks, nullptr);
  for (int i = 0; i < 30; ++i) app.StepFrame();
  EXPECT_FALSE(sparks->particles().empty()) << "the game sees particles without a screen";
  app.Shutdown();
  std::filesystem::remove_all(*cl.dataDir);
}

// The main scene's adaptive quality raises the level at 60 frames a second, unless the run
// pins a level with --quality; a later run without the flag adapts again.
TEST(ApplicationTest, TheQualityFlagHoldsAgainstTheAdaptiveQuality) {
  const struct {
    std::optional<int> quality;
    int levelAfterEightSeconds;
  } runs[] = {{0, 0}, {std::nullopt, 5}, {2, 2}};
  for (const auto& run : runs) {
    CommandLine cl;
    cl.headless = true;
    cl.scene = "main";
    cl.quality = run.quality;
    cl.dataDir =
        std::filesystem::temp_directory_path() / ("rb-app-quality-" + std::to_string(::getpid()));
    {
      Application app(cl);
      ASSERT_TRUE(app.Start());
      for (int frame = 0; frame < 8 * 60; ++frame) app.StepFrame();
      EXPECT_EQ(app.engine().quality().level(), run.levelAfterEightSeconds)
          << "--quality " << run.quality.value_or(-1);
    }
    std::filesystem::remove_all(*cl.dataDir);
  }
}

TEST(ApplicationTest, AnInterruptQuitsTheLoopAndSavesPendingWrites) {
  CommandLine cl;
  cl.headless = true;
  cl.scene = "extra";
  cl.dataDir =
      std::filesystem::temp_directory_path() / ("rb-app-signal-" + std::to_string(::getpid()));
  // In a child process: the signal flag stays raised for the rest of that process.
  EXPECT_EXIT(
      {
        QuitSignal::Install();
        Application app(cl);
        if (!app.Start()) std::exit(3);
        app.store().SetInt("unsaved", 7);
        std::raise(SIGINT);  // Ctrl+C while the game runs with no frame budget
        std::exit(app.Run());
      },
      testing::ExitedWithCode(128 + SIGINT), "");
  auto store = PrefsStore::Open(*cl.dataDir);
  EXPECT_EQ(store->GetInt("unsaved"), 7);
  std::filesystem::remove_all(*cl.dataDir);
}

// A game run logs into $XDG_STATE_HOME/ringbound/ringbound.log, every line of it; a scenario on
// its own fresh store leaves the state folder alone.
TEST(ApplicationTest, TheLogFileHoldsAGameRunsLinesAndNoScenarioRuns) {
  const auto root =
      std::filesystem::temp_directory_path() / ("rb-app-log-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  // The variable as it was comes back however the test ends.
  struct StateHome {
    explicit StateHome(const std::filesystem::path& dir) {
      if (const char* value = std::getenv("XDG_STATE_HOME")) old = value;
      setenv("XDG_STATE_HOME", dir.c_str(), 1);
    }
    ~StateHome() {
      if (old) {
        setenv("XDG_STATE_HOME", old->c_str(), 1);
      } else {
        unsetenv("XDG_STATE_HOME");
      }
    }
    std::optional<std::string> old;
  } stateHome(root / "state");
  const auto logFile = root / "state" / "ringbound" / Application::kLogFileName;
  auto read = [&] {
    std::ifstream in(logFile);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  {
    CommandLine cl;
    cl.headless = true;
    cl.scene = "extra";
    cl.scenario = root / "unused.scenario";  // a scenario, with no store of its own
    Application app(cl);
    ASSERT_TRUE(app.Start());
    app.StepFrame();
    EXPECT_FALSE(std::filesystem::exists(logFile));
  }
  {
    CommandLine cl;
    cl.headless = true;
    cl.scene = "extra";
    cl.dataDir = root / "data";
    Application app(cl);
    ASSERT_TRUE(app.Start());
    app.StepFrame();
    Log::Warning("test", "a line from the engine's log");
    const std::string text = read();
    EXPECT_NE(text.find("[info] " + CommandLine::VersionLine() + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[warning] [test] a line from the engine's log"), std::string::npos)
        << text;
  }
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace rb
