/*
 * Checks that settings survive a save and a load through a real folder, and that missing, damaged
 * or impossible contents fall back to defaults. Tests write raw text or save through one
 * ConfigFile, then load with a fresh one, so what they compare comes from disk and not from
 * memory. A captured log tells apart outcomes that leave the same values.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "engine/core/Log.h"

#include "engine/store/ConfigFile.h"

namespace rb {
namespace {

class ConfigFileTest : public ::testing::Test {
 protected:
  // The process id and test name keep parallel runs apart, and leftovers are removed. The folder
  // itself is not created, so a test can start without one.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("rb-config-test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    token_ = Log::Attach(log_);
  }
  void TearDown() override {
    token_.reset();
    std::filesystem::remove_all(dir_);
  }
  void Write(const std::string& text) {
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / "settings.json") << text;
  }
  std::filesystem::path dir_;
  CaptureLogSink log_;
  std::shared_ptr<void> token_;
};

TEST_F(ConfigFileTest, SavedValuesReadBackAndTheFolderIsMade) {
  // Neither dir_ nor nested exists yet, so Save has to make both levels. The flags set below are
  // the opposite of their defaults, so a load that read nothing would be noticed.
  ConfigFile file(dir_ / "nested");
  file.values().window = {800, 600, 40, 30, true};
  file.values().vsync = false;
  file.values().fpsOverlay = true;
  file.values().bindings = {{"confirm", {{"keys", {"k"}}}}};
  ASSERT_TRUE(file.Save());
  // Written whole under its own name: no temporary file stays beside it.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_ / "nested")) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);
  ConfigFile again(dir_ / "nested");
  again.Load();
  EXPECT_EQ(again.values().window, (WindowPlacement{800, 600, 40, 30, true}));
  EXPECT_FALSE(again.values().vsync);
  EXPECT_TRUE(again.values().fpsOverlay);
  EXPECT_EQ(again.values().bindings, file.values().bindings);
}

// What a file by hand may hold: each case reads as the defaults except what it sets right.
TEST_F(ConfigFileTest, MissingDamagedOrStrangeFilesGiveDefaults) {
  const struct Case {
    const char* name;
    const char* text;  // null: no file
    // True when loading must add one line containing "is damaged"; other messages are not counted.
    bool logged;
    WindowPlacement window;
    bool vsync;
  } cases[] = {
      {"no file", nullptr, false, {}, true},
      {"not JSON", "{\"window\": {\"width\": 8", true, {}, true},
      {"not an object", "[1, 2]", true, {}, true},
      {"empty", "", true, {}, true},
      {"unknown keys ignored",
       R"({"colour": "red", "vsync": false, "window": {"depth": 3}})",
       false,
       {},
       false},
      {"wrong types keep defaults",
       R"({"vsync": "no", "window": {"width": "wide", "x": 5}})",
       false,
       {},
       true},
      {"a size below one pixel", R"({"window": {"width": 0, "height": 600}})", false, {}, true},
      {"a size above any window's",
       R"({"window": {"width": 640, "height": 16385}})",
       false,
       {},
       true},
      {"size without position",
       R"({"window": {"width": 640, "height": 480}})",
       false,
       {640, 480, std::nullopt, std::nullopt, false},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, the file of the case before would still be there for a case that writes none.
    std::filesystem::remove_all(dir_);
    if (c.text) Write(c.text);
    // The log gathers lines over all cases, so only the difference counts: after three damaged
    // files it starts at 3 and must stay there for "unknown keys ignored".
    const int before = log_.Count("is damaged");
    ConfigFile file(dir_);
    file.Load();
    EXPECT_EQ(log_.Count("is damaged") - before, c.logged ? 1 : 0);
    // A window is taken or dropped whole: with height 16385 the valid width of 640 is lost too,
    // while a missing position leaves a good size in place.
    EXPECT_EQ(file.values().window, c.window);
    EXPECT_EQ(file.values().vsync, c.vsync);
    EXPECT_FALSE(file.values().fpsOverlay);
  }
}

TEST_F(ConfigFileTest, ADamagedFileIsReplacedAtTheNextSave) {
  Write("{{{{");
  ConfigFile file(dir_);
  file.Load();
  file.values().fpsOverlay = true;
  ASSERT_TRUE(file.Save());
  ConfigFile again(dir_);
  again.Load();
  // The default is false, so true can only have come from the rewritten file.
  EXPECT_TRUE(again.values().fpsOverlay);
}

TEST_F(ConfigFileTest, AnUnwritableFolderIsALogLineNotACrash) {
  Write("{}");
  // A file where the folder should be.
  ConfigFile file(dir_ / "settings.json");
  EXPECT_FALSE(file.Save());
  EXPECT_TRUE(log_.Contains("the settings could not be"));
}

TEST_F(ConfigFileTest, ASizeNoWindowCanHaveIsNeverWritten) {
  ConfigFile file(dir_);
  file.values().window = {20000, 600, 10, 10, false};
  ASSERT_TRUE(file.Save());
  ConfigFile again(dir_);
  again.Load();
  EXPECT_EQ(again.values().window, WindowPlacement());
  // Default values alone could also mean that the load rejected a bad size; the absent message
  // shows that Save had kept it out of the file.
  EXPECT_FALSE(log_.Contains("is not one a window can have")) << "the file held a good size";
}

}  // namespace
}  // namespace rb
