#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fighting/battle/BattleContent.h"
#include "fighting/battle/BattleState.h"

namespace rb::fighting {

/// The longest replay read: an hour of fighting at 60 frames a second, far beyond any match.
inline constexpr size_t kMaxReplayFrames = 60 * 60 * 60;
/// The largest replay file read; an hour of input changing every frame, with a hash every frame,
/// stays below it.
inline constexpr size_t kMaxReplayFileBytes = 16u << 20;

/// Everything needed to play a match again: the set-up (with the seed), who fought where, the
/// content it was fought with, both players' input on every frame, and the state hash after
/// every `hashEvery`-th frame to find where a re-run parts from the recording.
struct Replay {
  uint32_t simulationVersion = 0;  // kSimulationVersion of the game that recorded it
  std::array<std::string, 2> fighters;
  std::string stage;
  MatchSetup setup;
  uint64_t contentFingerprint = 0;
  std::array<std::vector<PlayerInput>, 2> inputs;
  uint32_t hashEvery = 1;
  std::vector<uint64_t> hashes;  // hashes[k]: after frame (k + 1) * hashEvery - 1

  size_t Frames() const { return inputs[0].size(); }
};

/// Builds a replay while a match runs: call Add after every Step with the inputs given to it.
class ReplayRecorder {
 public:
  ReplayRecorder(const BattleContent& content, const MatchSetup& setup, uint32_t hashEvery = 1);
  void Add(PlayerInput p1, PlayerInput p2, const BattleState& after);
  const Replay& Recorded() const { return replay_; }

 private:
  Replay replay_;
};

/// The replay file, a few lines of text:
///
///   ringbound-replay <simulation version>
///   fighter1 <name>            fighter2 <name>            stage <name>
///   seed <decimal>
///   side1 <life> <damage %> <human|cpu> <easy|normal|hard|expert>     (side2 likewise)
///   rounds <total rounds> <frames per round>
///   content <fingerprint, 16 hex digits>
///   p1 <runs>                  p2 <runs>                  (runs: <count>*<input, 2 hex digits>)
///   hashes <every> <hash, 16 hex digits>...
std::string FormatReplay(const Replay& replay);
/// Parses FormatReplay's text (with "\n" or "\r\n" line ends); on damage returns nothing and
/// sets `error` to one line ("<name>: line 7: ..."). A replay holds 1 to kMaxReplayFrames frames
/// and at least one hash: its interval is at most the frame count. A file from another simulation
/// version that does not parse says which version it is from.
std::optional<Replay> ParseReplay(std::string_view text, std::string_view name, std::string& error);
bool WriteReplay(const std::filesystem::path& path, const Replay& replay, std::string& error);
/// Reads a regular file of at most kMaxReplayFileBytes and parses it.
std::optional<Replay> ReadReplay(const std::filesystem::path& path, std::string& error);
/// True when the replay was fought on `content`'s stage by its two fighters; false with `error`
/// set to one line otherwise.
bool ReplayFitsContent(const Replay& replay, const BattleContent& content, std::string& error);

struct ReplayCheckResult {
  bool versionMatches = true;  // false: recorded by another simulation version, not re-run
  bool contentMatches = true;
  int64_t firstDifferentFrame = -1;  // -1 when every recorded hash was met again
  std::string message;               // one line for the log

  bool Passed() const { return versionMatches && contentMatches && firstDifferentFrame < 0; }
};

/// Runs the replay's match again on `content` and compares it with the recorded hashes; a replay
/// of another simulation version is not run, its message says which version it is from.
ReplayCheckResult CheckReplay(const Replay& replay, const BattleContent& content);

}  // namespace rb::fighting
