/*
 * Feeds argument lists to CommandLine::Parse and checks both outcomes: a filled set of options, or
 * no value and an error text. Each parse gets a fresh error string and returns its own result, so
 * one case cannot affect the next. The last test ties the usage text to the options, variables and
 * paths it has to mention.
 */
#include <gtest/gtest.h>

#include <optional>

#include "app/CommandLine.h"

namespace rb {
namespace {

TEST(CommandLineTest, QualityAndWindowFlags) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    bool headless;
    int quality;  // -1 for none
    bool sound = false;
  };
  // Quality takes 0 to 5, so 6 and -1 are refused. A scenario runs headless by itself; --window
  // undoes that, but not when --headless is given as well.
  const Case cases[] = {
      {{"--quality", "0"}, true, false, 0},
      {{"--quality", "5", "--screenshot", "a.png"}, true, false, 5},
      {{"--quality=3"}, true, false, 3},
      {{"--quality", "6"}, false, false, -1},
      {{"--quality", "x"}, false, false, -1},
      {{"--quality=-1"}, false, false, -1},
      {{"--scenario", "s.scenario"}, true, true, -1},
      {{"--scenario", "s.scenario", "--window"}, true, false, -1},
      {{"--headless", "--scenario", "s.scenario", "--window"}, true, true, -1},
      {{"--scenario", "s.scenario", "--sound"}, true, true, -1, true},
  };
  for (const Case& c : cases) {
    std::string error;
    auto cl = CommandLine::Parse(c.args, error);
    ASSERT_EQ(cl.has_value(), c.ok) << c.args[0] << ": " << error;
    if (!cl) {
      // Each refused row has a bad quality, so the error must name that flag; a refused row for
      // another option would need its own check.
      EXPECT_NE(error.find("--quality"), std::string::npos);
      continue;
    }
    EXPECT_EQ(cl->headless, c.headless) << c.args[0];
    EXPECT_EQ(cl->quality.value_or(-1), c.quality) << c.args[0];
    EXPECT_EQ(cl->sound, c.sound) << c.args[0];
  }
}

TEST(CommandLineTest, EveryOptionTakesItsValueEitherWay) {
  // The first pass gives `--scene extra` as two arguments, the second `--scene=extra` as one; both
  // must parse to the same values.
  for (bool joined : {false, true}) {
    std::vector<std::string> args;
    auto add = [&](const std::string& option, const std::string& value) {
      if (joined) {
        args.push_back(option + "=" + value);
      } else {
        args.push_back(option);
        args.push_back(value);
      }
    };
    add("--scene", "extra");
    add("--content", "/games/content");
    add("--data-dir", "/tmp/save");
    // Above 2147483647, so the seed must not be squeezed through a signed 32-bit number.
    add("--seed", "4000000000");
    add("--ads", "nofill");
    add("--frames", "10");
    add("--frames", "12");  // the last one counts
    add("--log-level", "debug");
    add("--record-replay", "/tmp/match.replay");
    add("--screenshot", "/tmp/shot.png");
    add("--quality", "2");
    std::string error;
    auto cl = CommandLine::Parse(args, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->scene, "extra");
    EXPECT_EQ(cl->contentDir, "/games/content");
    EXPECT_EQ(cl->dataDir, "/tmp/save");
    EXPECT_EQ(cl->seed, 4000000000u);
    EXPECT_EQ(cl->adsProfile, "nofill");
    EXPECT_EQ(cl->frames, 12);
    EXPECT_EQ(cl->logLevel, LogLevel::Debug);
    EXPECT_EQ(cl->recordReplay, "/tmp/match.replay");
    EXPECT_EQ(cl->screenshot, "/tmp/shot.png");
    EXPECT_EQ(cl->quality, 2);
    EXPECT_FALSE(cl->headless);
  }
  // The options that each make a run of their own, one at a time.
  for (const char* joined : {"--scenario=s.scenario", "--replay=m.replay", "--frame-data=kaede"}) {
    std::string error;
    auto cl = CommandLine::Parse({joined}, error);
    ASSERT_TRUE(cl) << joined << ": " << error;
    const std::string value = std::string(joined).substr(std::string(joined).find('=') + 1);
    // Takes the first of the three that is set: for `--replay=m.replay` the scenario is empty, so
    // the replay's value is compared.
    EXPECT_EQ(cl->scenario.value_or(cl->replay.value_or(cl->frameData.value_or(""))), value);
  }
}

TEST(CommandLineTest, WindowModeFlagsTheLastOneCounts) {
  struct Case {
    std::vector<std::string> args;
    // Has three states: unset means neither flag was given, which differs from an explicit
    // `--windowed`.
    std::optional<bool> fullscreen;
  };
  const Case cases[] = {
      {{}, std::nullopt},
      {{"--fullscreen"}, true},
      {{"--windowed"}, false},
      {{"--fullscreen", "--windowed"}, false},
      {{"--windowed", "--fullscreen"}, true},
  };
  for (const Case& c : cases) {
    std::string error;
    auto cl = CommandLine::Parse(c.args, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->fullscreen, c.fullscreen) << c.args.size();
  }
}

TEST(CommandLineTest, VersionFlagsAskForTheVersionLine) {
  for (const char* flag : {"--version", "-v"}) {
    std::string error;
    // Other options may follow the flag without making the parse fail.
    auto cl = CommandLine::Parse({flag, "--frames", "3"}, error);
    ASSERT_TRUE(cl) << flag << ": " << error;
    EXPECT_TRUE(cl->version) << flag;
  }
  // `rfind` from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(CommandLine::VersionLine().rfind("ringbound ", 0), 0u) << CommandLine::VersionLine();
}

TEST(CommandLineTest, BadArgumentsGiveOneLineNamingThem) {
  // The rows cover values that are out of range or unknown, an option without its value, an
  // unknown option and a bare word.
  const std::vector<std::vector<std::string>> cases = {
      {"--frames", "0"}, {"--seed", "-3"}, {"--log-level", "loud"},
      {"--scene"},       {"--bogus"},      {"stray"},
  };
  for (const auto& args : cases) {
    std::string error;
    EXPECT_FALSE(CommandLine::Parse(args, error)) << args[0];
    // Without an '=' `find` returns npos and the whole argument is kept, so `--frames` is looked
    // up as it stands.
    const std::string named = args[0].substr(0, args[0].find('='));
    EXPECT_NE(error.find(named), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

TEST(CommandLineTest, HelpListsEveryOption) {
  std::string error;
  auto cl = CommandLine::Parse({"--help"}, error);
  ASSERT_TRUE(cl);
  EXPECT_TRUE(cl->help);
  // The names are listed by hand, so a new option is covered only once it is added below.
  const std::string usage = CommandLine::Usage();
  for (const char* option :
       {"--headless", "--scenario", "--window", "--scene", "--content", "--data-dir", "--seed",
        "--ads", "--screenshot", "--frames", "--quality", "--log-level", "--help", "--version",
        "--fullscreen", "--windowed", "--replay", "--record-replay", "--frame-data", "--sound"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
  // Where content, progress and the log are found, and what the environment changes.
  for (const char* fragment : {"RINGBOUND_CONTENT_DIR", "XDG_DATA_HOME", "XDG_STATE_HOME",
                               "ringbound.log", "share/ringbound/content"}) {
    EXPECT_NE(usage.find(fragment), std::string::npos) << fragment;
  }
}

}  // namespace
}  // namespace rb
