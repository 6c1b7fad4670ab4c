#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace rb {

/// What the player or a test asked for on the command line.
struct CommandLine {
  LogLevel logLevel = LogLevel::Info;
  bool headless = false;
  std::optional<std::filesystem::path> scenario;
  std::optional<std::string> scene;  // a scene name or a .json file to start on instead of scene 0
  std::optional<std::filesystem::path> dataDir;
  std::uint32_t seed = 1;
  std::string adsProfile = "fill";
  std::optional<std::filesystem::path> screenshot;
  std::optional<int> frames;                          // stop after this many frames
  std::optional<int> quality;                         // start at this quality level (0..5)
  bool window = false;                                // keep the window for a scenario run
  bool sound = false;  // a headless run plays through the sound card (--sound), not the null output
  std::optional<std::filesystem::path> contentDir;    // the game's content folder (--content)
  std::optional<std::filesystem::path> replay;        // check this replay and exit (--replay)
  std::optional<std::filesystem::path> recordReplay;  // write each match's replay here
  std::optional<std::string> frameData;               // print this fighter's frame data and exit
  std::optional<bool> fullscreen;  // --fullscreen (true) or --windowed (false) at the start
  bool help = false;
  bool version = false;

  /// Parses the arguments after the program name ("--opt value" and "--opt=value" both work);
  /// nullopt with `error` set to one line naming the bad argument.
  static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
  /// The help text: every option and what it does, where the game finds its content and keeps
  /// its files, and the environment variables it reads.
  static std::string Usage();
  /// "ringbound VERSION", what --version prints.
  static std::string VersionLine();
};

}  // namespace rb
