#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rb {

/// Finds the game's content folder (the one holding scenes/), trying in order:
///   1. the folder named on the command line (--content DIR),
///   2. the folder named by the environment variable RINGBOUND_CONTENT_DIR,
///   3. content/ next to the executable, then the install layout's content folder seen from the
///      executable's folder (../share/ringbound/content from the install's games/), so an
///      installed prefix works wherever it is copied or moved,
///   4. the data folder of the install prefix the game was built for,
///   5. the source tree's content/, for developers running from the build folder.
/// A folder named on the command line or in the environment must be a content folder: it is
/// never passed over for one found by guessing.
class ContentLocator {
 public:
  /// Where to look; an empty path is skipped.
  struct Places {
    std::optional<std::filesystem::path> commandLine;
    std::optional<std::filesystem::path> environment;
    std::filesystem::path executable;      // the running program's file
    std::filesystem::path fromExecutable;  // the installed content relative to the program's folder
    std::filesystem::path installed;
    std::filesystem::path sourceTree;
  };

  /// The environment variable that names a content folder.
  static constexpr const char* kEnvironmentVariable = "RINGBOUND_CONTENT_DIR";

  explicit ContentLocator(Places places) : places_(std::move(places)) {}
  /// The places of this program: `commandLine` (from --content), the environment, the running
  /// executable and the folders compiled in.
  static ContentLocator ForThisProgram(const std::optional<std::filesystem::path>& commandLine);

  /// The content folder; nullopt with `error` set to one line saying what was tried.
  std::optional<std::filesystem::path> Find(std::string& error) const;
  /// True when `dir` holds the game's content (a scenes/ folder).
  static bool IsContentFolder(const std::filesystem::path& dir);

 private:
  Places places_;
};

}  // namespace rb
