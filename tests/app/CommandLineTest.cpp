#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace rb {
namespace {

TEST(CommandLineTest, QualityAndWindowFlags) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    bool headless;
    int quality;  // -1 for none
  };
  const Case cases[] = {
      {{"--quality", "0"}, true, false, 0},
      {{"--quality", "5", "--screenshot", "a.png"}, true, false, 5},
      {{"--quality", "6"}, false, false, -1},
      {{"--quality", "x"}, false, false, -1},
      {{"--scenario", "s.scenario"}, true, true, -1},
      {{"--scenario", "s.scenario", "--window"}, true, false, -1},
      {{"--headless", "--scenario", "s.scenario", "--window"}, true, true, -1},
  };
  for (const Case& c : cases) {
    std::string error;
    auto cl = CommandLine::Parse(c.args, error);
    ASSERT_EQ(cl.has_value(), c.ok) << c.args[0] << " " << c.args[1] << ": " << error;
    if (!cl) {
      EXPECT_NE(error.find("--quality"), std::string::npos);
      continue;
    }
    EXPECT_EQ(cl->headless, c.headless) << c.args[1];
    EXPECT_EQ(cl->quality.value_or(-1), c.quality) << c.args[1];
  }
}

}  // namespace
}  // namespace rb
