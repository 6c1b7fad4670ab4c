#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/ScenarioPads.h"

namespace rb {

class Application;

/// Plays a scenario file against a headless game: one command a line, '#' starts a comment.
/// A failed expectation or a bad command stops the run and names the line and what differed.
class ScenarioRunner {
 public:
  /// Exit codes of Run: 0 passed, 1 a line failed, 2 the file could not be used; a quit signal
  /// gives QuitSignal::ExitCode().
  static constexpr int kPassed = 0, kFailed = 1, kUnusable = 2;

  /// A scenario file read whole, before the game starts.
  struct Script {
    std::filesystem::path file;
    std::vector<std::string> lines;
  };

  /// The words of one command line, quotes removed.
  using Words = std::vector<std::string>;
  /// Runs one command; returns an empty string on success, else what went wrong.
  using Command = std::function<std::string(const Words&)>;

  explicit ScenarioRunner(Application& app);

  /// Adds a command named by the first word of a line ("frames"), or by the first two words
  /// ("expect log", "set pref") when a family of commands shares its first word. The command
  /// receives every word of the line.
  void AddCommand(const std::string& name, Command command);
  /// Largest scenario file read; the longest written by hand is a few kilobytes.
  static constexpr std::size_t kMaxFileBytes = 4u << 20;

  /// Reads a scenario file; nullopt with `error` set (one line) when it is not a readable regular
  /// file of at most kMaxFileBytes or holds no command.
  static std::optional<Script> Load(const std::filesystem::path& file, std::string& error);
  /// Runs the script up to its end, `quit`, a failed line or a quit signal (SIGINT, SIGTERM,
  /// SIGHUP: the rest is skipped, one line says so, and the caller's clean quit saves the store);
  /// returns the exit code.
  int Run(const Script& script);
  /// Loads and runs `file`; a file Load refuses prints its error line and gives kUnusable.
  int Run(const std::filesystem::path& file);
  /// Splits a line into words; double quotes group words and \" \\ escape inside them.
  static bool Split(const std::string& line, Words& words, std::string& error);
  /// The run's virtual gamepads, which the `key` and `pad` commands press and plug.
  ScenarioPads& pads() { return pads_; }

 private:
  std::string Dispatch(const Words& words) const;

  Application& app_;
  std::map<std::string, Command> commands_;
  ScenarioPads pads_;
  bool quit_ = false;
};

}  // namespace rb
