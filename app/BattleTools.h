#pragma once
#include <filesystem>
#include <string>

namespace rb {

/// The battle's command-line tools, run without starting the game.
class BattleTools {
 public:
  /// Plays the replay FILE again on the content in `contentDir` and prints whether it matches and,
  /// when not, the first frame whose state differs. 0 on a match, 1 on a mismatch, 2 when the
  /// file or the content cannot be read.
  static int CheckReplayFile(const std::filesystem::path& file,
                             const std::filesystem::path& contentDir);
  /// Prints the frame-data table of the fighter NAME (content/fighters/<name>.json): 0, or 2 when
  /// it cannot be read.
  static int PrintFrameData(const std::string& fighter, const std::filesystem::path& contentDir);
};

}  // namespace rb
