#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/Application.h"
#include "app/ScenarioRunner.h"

namespace rb {
namespace {

// The captured log keeps only its newest lines; a scenario's log expectations still count every
// line of the run, so a long run cannot push what it expects out of sight.
TEST(ScenarioLogTest, ExpectationsCountEveryLineOfALongRun) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("rb-scenario-log-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  CommandLine cl;
  cl.headless = true;
  cl.scene = "extra";
  cl.dataDir = dir / "data";
  cl.scenario = dir / "long.scenario";
  const int lines = static_cast<int>(CaptureLogSink::kDefaultCapacity) + 100;
  std::ofstream(*cl.scenario) << "filler\n"
                              << "expect logcount " << lines << " \"filler line\"\n"
                              << "expect log \"filler line 0.\"\n"
                              << "expect nolog \"filler line " << lines << ".\"\n";
  Application app(cl);
  ASSERT_TRUE(app.Start());
  ScenarioRunner runner(app);
  runner.AddCommand("filler", [&](const ScenarioRunner::Words&) {
    // Straight into the captured log: the console would print them all.
    for (int i = 0; i < lines; ++i) {
      app.log().Write(LogLevel::Info, "test", "filler line " + std::to_string(i) + ".");
    }
    return std::string();
  });
  EXPECT_EQ(runner.Run(*cl.scenario), 0);
  EXPECT_EQ(app.log().Lines().size(), CaptureLogSink::kDefaultCapacity);
  app.Shutdown();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rb
