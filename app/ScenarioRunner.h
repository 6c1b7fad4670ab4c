#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace rb {

class Application;

/// Plays a scenario file against a headless game: one command a line, '#' starts a comment.
/// A failed expectation or a bad command stops the run and names the line and what differed.
class ScenarioRunner {
 public:
  /// The words of one command line, quotes removed.
  using Words = std::vector<std::string>;
  /// Runs one command; returns an empty string on success, else what went wrong.
  using Command = std::function<std::string(const Words&)>;

  explicit ScenarioRunner(Application& app);

  /// Adds a command named by the first word of a line ("frames"), or by the first two words
  /// ("expect log", "set pref") when a family of commands shares its first word. The command
  /// receives every word of the line.
  void AddCommand(const std::string& name, Command command);
  /// Runs the file; returns the exit code (0 passed, 1 failed, 2 the file could not be read).
  int Run(const std::filesystem::path& file);
  /// Splits a line into words; double quotes group words and \" \\ escape inside them.
  static bool Split(const std::string& line, Words& words, std::string& error);

 private:
  std::string Dispatch(const Words& words) const;

  std::map<std::string, Command> commands_;
  bool quit_ = false;
};

}  // namespace rb
