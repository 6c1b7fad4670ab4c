#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rb {

/// What the player or a test asked for on the command line.
struct CommandLine {
  bool headless = false;
  std::optional<std::filesystem::path> scenario;
  std::optional<std::string> scene;  // a scene name or a .json file to start on instead of scene 0
  std::optional<std::filesystem::path> dataDir;
  std::uint32_t seed = 1;
  std::string adsProfile = "fill";
  std::optional<std::filesystem::path> screenshot;
  std::optional<int> frames;   // stop after this many frames
  std::optional<int> quality;  // start at this quality level (0..5)
  bool window = false;         // keep the window for a scenario run
  bool help = false;

  /// Parses the arguments after the program name; nullopt with `error` set on a bad argument.
  static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
  /// The usage text.
  static std::string Usage();
};

}  // namespace rb
