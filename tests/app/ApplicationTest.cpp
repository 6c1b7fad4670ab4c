#include <gtest/gtest.h>

#include "Application.h"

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

}  // namespace
}  // namespace rb
