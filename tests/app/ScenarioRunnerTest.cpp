#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/Application.h"
#include "app/ScenarioRunner.h"

namespace rb {
namespace {

/// A scenario whose last line fails: the run exits 1 naming that line and what differed.
struct FailingLine {
  const char* label;
  const char* scenario;  // lines before the failing one may set the scene up
  int line;
  const char* expected;  // a fragment of the message
};

class ScenarioFailureTest : public ::testing::TestWithParam<FailingLine> {};

TEST_P(ScenarioFailureTest, StopsAtTheLineAndSaysWhatDiffered) {
  const FailingLine& c = GetParam();
  const auto dir =
      std::filesystem::temp_directory_path() / ("rb-scenario-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "case.scenario";
  std::ofstream(file) << c.scenario;
  CommandLine cl;
  cl.headless = true;
  cl.scene = "main";
  cl.dataDir = dir / "data";
  Application app(cl);
  ASSERT_TRUE(app.Start());
  ScenarioRunner runner(app);
  ::testing::internal::CaptureStderr();
  const int code = runner.Run(file);
  const std::string err = ::testing::internal::GetCapturedStderr();
  app.Shutdown();
  std::filesystem::remove_all(dir);
  EXPECT_EQ(code, 1);
  EXPECT_NE(err.find("case.scenario:" + std::to_string(c.line) + ":"), std::string::npos) << err;
  EXPECT_NE(err.find(c.expected), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScenarioFailureTest,
    ::testing::Values(
        FailingLine{"query set as a field",
                    "frames 1\nset field AppController AppController.Coins 5\n", 2,
                    "AppController.Coins is read-only"},
        FailingLine{"value differs", "expect value CurrencyManager CurrencyManager.GetCoins 99\n",
                    1, "CurrencyManager.GetCoins of 'CurrencyManager' is 100, expected 99"},
        FailingLine{"query read as a field",
                    "expect field CurrencyManager CurrencyManager.GetCoins 100\n", 1,
                    "is a read-only query; read it with expect value"},
        FailingLine{"outside the tolerance",
                    "set field EventManager Transform.position [1, 2, 3]\n"
                    "expect field EventManager Transform.position (1, 2, 3.01) ~0.001\n",
                    2, "is (1, 2, 3), expected (1, 2, 3.01) within 0.001"},
        FailingLine{"object present", "expect missing Canvas/Wallet\n", 1,
                    "an object is at path 'Canvas/Wallet'"},
        FailingLine{"log lines out of order",
                    "echo x\nclick Canvas/AddCoinsButton\n"
                    "expect logorder \"is active\" \"Loading scene\"\n",
                    3, "after a line with \"is active\""},
        FailingLine{"unknown member of a family", "expect colour Canvas red\n", 1,
                    "usage: expect active|ad|field|"},
        FailingLine{"bad scene JSON value", "set field Canvas/FpsLabel Text.fontSize [1]\n", 1,
                    "Text.fontSize of 'Canvas/FpsLabel': wrong type"}),
    [](const auto& info) {
      std::string name = info.param.label;
      for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

}  // namespace
}  // namespace rb
