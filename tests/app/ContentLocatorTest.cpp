/*
 * Builds small folder trees in a scratch root, one per table row, and checks which folder the
 * locator picks and what it says when it picks none. Each row lists the folders that exist and the
 * settings that are given; the loop wipes the root, makes the folders, fills a Places with paths
 * under the root and calls Find once. The row then expects either one exact path or a one-line
 * error holding a given fragment.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/ContentLocator.h"

namespace rb {
namespace {

namespace fs = std::filesystem;

/// A scratch folder in which each case makes the content folders it names: beside a build's
/// executable, in an install layout (prefix/bin, prefix/share/ringbound/content), an installed
/// one and a source tree's.
class ContentLocatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("rb-content-" + std::to_string(::getpid()));
    fs::remove_all(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path Path(const std::string& relative) const { return root_ / relative; }
  // An empty scenes subfolder is enough for the locator to take the folder as content in these
  // cases.
  void MakeContent(const std::string& relative) {
    fs::create_directories(Path(relative) / "scenes");
  }

  fs::path root_;
};

TEST_F(ContentLocatorTest, TriesEachPlaceInOrder) {
  constexpr const char* kBuilt = "build/ringbound";
  constexpr const char* kInstalled = "prefix/games/ringbound";
  struct Case {
    const char* name;
    std::vector<std::string> present;  // content folders that exist
    bool commandLine, environment;     // name "cli" / "env" explicitly
    const char* executable;            // where the program runs from
    const char* expected;              // relative folder found, or nullptr for an error
    const char* errorFragment;
  };
  // Rows also list folders of lower rank, so a hit proves the order. A folder named explicitly is
  // final: with cli given but absent, env and source exist and the row still expects an error.
  const Case cases[] = {
      {"command line first", {"cli", "env", "build/content"}, true, true, kBuilt, "cli", ""},
      {"then the environment", {"env", "build/content"}, false, true, kBuilt, "env", ""},
      {"a named folder must be content",
       {"env", "source"},
       true,
       true,
       kBuilt,
       nullptr,
       "--content"},
      {"a named variable must be content",
       {"source"},
       false,
       true,
       kBuilt,
       nullptr,
       "RINGBOUND_CONTENT_DIR="},
      {"beside the executable",
       {"build/content", "installed", "source"},
       false,
       false,
       kBuilt,
       "build/content",
       ""},
      {"the install layout",
       {"prefix/share/ringbound/content", "installed", "source"},
       false,
       false,
       kInstalled,
       "prefix/share/ringbound/content",
       ""},
      {"the install prefix", {"installed", "source"}, false, false, kInstalled, "installed", ""},
      {"the source tree last", {"source"}, false, false, kBuilt, "source", ""},
      {"nothing found", {}, false, false, kBuilt, nullptr, "no content folder found (tried "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root_);
    for (const std::string& dir : c.present) MakeContent(dir);
    ContentLocator::Places places;
    if (c.commandLine) places.commandLine = Path("cli");
    if (c.environment) places.environment = Path("env");
    places.executable = Path(c.executable);
    // Counts from the executable's folder: prefix/games/../share/ringbound/content has to come
    // back as prefix/share/ringbound/content. Paths compare element by element, so a leftover ..
    // would fail the row, and prefix/games itself is never made.
    places.fromExecutable = "../share/ringbound/content";
    places.installed = Path("installed");
    places.sourceTree = Path("source");
    std::string error;
    std::optional<fs::path> found = ContentLocator(places).Find(error);
    if (c.expected) {
      ASSERT_TRUE(found.has_value()) << error;
      EXPECT_EQ(*found, Path(c.expected));
    } else {
      EXPECT_FALSE(found.has_value());
      EXPECT_NE(error.find(c.errorFragment), std::string::npos) << error;
      EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
  }
}

}  // namespace
}  // namespace rb
