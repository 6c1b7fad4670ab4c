/*
 * Turns a fought match into a few lines of text and back, and plays it again to see whether the
 * simulation still reaches the same states. ReplayRecorder gathers inputs and state hashes while a
 * battle runs. FormatReplay writes them in a fixed line order, and ParseReplay must read the lines
 * in that same order through LineReader. Damage found while reading is thrown as BadReplay and
 * turned into an empty result with a one-line error in ParseReplay. CheckReplay starts a new
 * battle from the stored set-up, steps it with the stored inputs and compares hashes up to the
 * first mismatch.
 */
#include "fighting/battle/Replay.h"

#include <charconv>
#include <fmt/format.h>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/core/FileReader.h"

#include "fighting/battle/Battle.h"

namespace rb::fighting {
namespace {

constexpr std::string_view kMagic = "ringbound-replay";
// The position of a word is the numeric value of its enumerator, here for Controller and below for
// CpuTier: writing indexes by the enum and reading casts the index back. Reordering either list or
// its enum changes what existing files mean.
constexpr std::array<std::string_view, 2> kControllers{"human", "cpu"};
constexpr std::array<std::string_view, 4> kTiers{"easy", "normal", "hard", "expert"};

// Caught by type in ParseReplay, so other exceptions, such as a failed allocation, are not
// reported as a damaged file.
struct BadReplay : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Run-length encodes the inputs: 00 00 00 18 becomes " 3*00 1*18". Each run brings its own leading
// space, so the result goes straight after "p1", and no inputs give an empty string.
std::string Runs(const std::vector<PlayerInput>& inputs) {
  std::string text;
  for (size_t i = 0; i < inputs.size();) {
    size_t end = i;
    while (end < inputs.size() && inputs[end] == inputs[i]) ++end;
    text += fmt::format(" {}*{:02x}", end - i, inputs[i]);
    i = end;
  }
  return text;
}

/// Reads the replay's lines in order, each starting with its expected keyword.
class LineReader {
 public:
  // Only views are kept, so the text and the name must outlive the reader.
  LineReader(std::string_view text, std::string_view name) : text_(text), name_(name) {}

  [[noreturn]] void Fail(std::string_view message) const {
    throw BadReplay(fmt::format("{}: line {}: {}", name_, line_, message));
  }
  /// The next line without its line end ("\n" or "\r\n", as an editor on another system may
  /// write); the file ending first is an error naming what was expected.
  std::string_view Line(std::string_view expected) {
    // Counted before the end check, so the error for a missing line carries the number that line
    // would have had, starting from 1.
    ++line_;
    if (position_ >= text_.size()) Fail(fmt::format("the file ends before \"{}\"", expected));
    size_t end = text_.find('\n', position_);
    // The last line may lack its line end. The position then lands one past the text, which the
    // check above catches on the next call.
    if (end == std::string_view::npos) end = text_.size();
    std::string_view line = text_.substr(position_, end - position_);
    position_ = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    last_ = line;
    return line;
  }
  /// The words of the next line after `keyword`.
  std::vector<std::string> Next(std::string_view keyword) {
    std::vector<std::string> words;
    std::istringstream in{std::string(Line(keyword))};
    for (std::string word; in >> word;) words.push_back(word);
    if (words.empty() || words[0] != keyword) Fail(fmt::format("expected \"{}\"", keyword));
    words.erase(words.begin());
    return words;
  }
  /// The rest of the next line after `keyword` and one space, as one name.
  std::string Name(std::string_view keyword) {
    std::vector<std::string> words = Next(keyword);
    if (words.empty()) Fail(fmt::format("\"{}\" needs a name", keyword));
    // Cut from the raw line instead of the split words, so spaces inside a name survive: "stage
    // Old Pier" skips 5 letters and one space and gives "Old Pier". The words check above ensures
    // something follows the keyword.
    return std::string(last_.substr(last_.find(keyword) + keyword.size() + 1));
  }
  template <class T>
  T Number(const std::string& word, int base = 10) const {
    T value{};
    // The whole word must be consumed, so "12x" fails, as do an empty word and a value too large
    // for T. A sign is refused for unsigned types.
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    if (error != std::errc() || end != word.data() + word.size()) {
      Fail(fmt::format("\"{}\" is not a number", word));
    }
    return value;
  }
  template <size_t N>
  uint8_t Choice(const std::string& word, const std::array<std::string_view, N>& names) const {
    for (size_t i = 0; i < N; ++i) {
      if (names[i] == word) return static_cast<uint8_t>(i);
    }
    Fail(fmt::format("\"{}\" is not one of the choices", word));
  }
  // Extra words are refused as well as missing ones; callers index the words right after this
  // without further checks.
  void Count(const std::vector<std::string>& words, size_t count) const {
    if (words.size() != count) Fail(fmt::format("expected {} values", count));
  }

 private:
  std::string_view text_;
  std::string_view name_;
  size_t position_ = 0;
  int line_ = 0;
  std::string_view last_;  // the line Line returned last
};

// Expands what Runs wrote: "3*00 1*18" becomes four inputs. A line with the keyword alone gives an
// empty list.
std::vector<PlayerInput> ReadRuns(LineReader& reader, std::string_view keyword) {
  std::vector<PlayerInput> inputs;
  for (const std::string& run : reader.Next(keyword)) {
    size_t star = run.find('*');
    if (star == std::string::npos) reader.Fail(fmt::format("\"{}\" is not count*input", run));
    auto count = reader.Number<uint32_t>(run.substr(0, star));
    // Parsed wider than a PlayerInput, so "118" is refused below instead of being cut to 0x18 by
    // the cast.
    auto input = reader.Number<uint32_t>(run.substr(star + 1), 16);
    if (count == 0 || input > 0xff) reader.Fail(fmt::format("\"{}\" is not a valid run", run));
    // Checked before the insert, so a short run with a huge count fails without first allocating
    // its frames.
    if (inputs.size() + count > kMaxReplayFrames) {
      reader.Fail(fmt::format("the inputs run past {} frames", kMaxReplayFrames));
    }
    inputs.insert(inputs.end(), count, static_cast<PlayerInput>(input));
  }
  return inputs;
}

}  // namespace

ReplayRecorder::ReplayRecorder(const BattleContent& content, const MatchSetup& setup,
                               uint32_t hashEvery) {
  replay_.simulationVersion = kSimulationVersion;
  replay_.fighters = {content.fighters[0].name, content.fighters[1].name};
  replay_.stage = content.stage.name;
  replay_.setup = setup;
  replay_.contentFingerprint = content.fingerprint;
  // Add takes a remainder by this value, so 0 is raised to 1.
  replay_.hashEvery = std::max<uint32_t>(1, hashEvery);
}

void ReplayRecorder::Add(PlayerInput p1, PlayerInput p2, const BattleState& after) {
  replay_.inputs[0].push_back(p1);
  replay_.inputs[1].push_back(p2);
  // The size already includes this frame. With an interval of 60 the first hash is taken after
  // frame index 59, matching the order described for Replay::hashes.
  if (replay_.inputs[0].size() % replay_.hashEvery == 0) replay_.hashes.push_back(StateHash(after));
}

std::string FormatReplay(const Replay& replay) {
  std::string text = fmt::format("{} {}\nfighter1 {}\nfighter2 {}\nstage {}\nseed {}\n", kMagic,
                                 replay.simulationVersion, replay.fighters[0], replay.fighters[1],
                                 replay.stage, replay.setup.seed);
  for (int side = 0; side < 2; ++side) {
    const SideSetup& setup = replay.setup.sides[side];
    text += fmt::format("side{} {} {} {} {}\n", side + 1, setup.life, setup.damagePercent,
                        kControllers[static_cast<size_t>(setup.controller)],
                        kTiers[static_cast<size_t>(setup.tier)]);
  }
  text += fmt::format("rounds {} {}\ncontent {:016x}\n", replay.setup.totalRounds,
                      replay.setup.roundFrames, replay.contentFingerprint);
  // No space follows "p1" and "p2" because Runs supplies it.
  text += fmt::format("p1{}\np2{}\nhashes {}", Runs(replay.inputs[0]), Runs(replay.inputs[1]),
                      replay.hashEvery);
  for (uint64_t hash : replay.hashes) text += fmt::format(" {:016x}", hash);
  return text + "\n";
}

std::optional<Replay> ParseReplay(std::string_view text, std::string_view name,
                                  std::string& error) {
  LineReader reader(text, name);
  // Starts as the current version, so a failure before the header's number is read is reported as
  // plain damage and not as a version difference.
  uint32_t version = kSimulationVersion;
  try {
    Replay replay;
    std::string_view first = reader.Line(fmt::format("{} <version>", kMagic));
    // The space is required too, so a longer first word that merely begins with the magic is
    // refused.
    if (!first.starts_with(kMagic) || first.substr(kMagic.size(), 1) != " ") {
      reader.Fail("not a replay file");
    }
    replay.simulationVersion =
        reader.Number<uint32_t>(std::string(first.substr(kMagic.size() + 1)));
    version = replay.simulationVersion;
    replay.fighters[0] = reader.Name("fighter1");
    replay.fighters[1] = reader.Name("fighter2");
    replay.stage = reader.Name("stage");
    std::vector<std::string> seed = reader.Next("seed");
    reader.Count(seed, 1);
    replay.setup.seed = reader.Number<uint64_t>(seed[0]);
    for (int side = 0; side < 2; ++side) {
      std::vector<std::string> words = reader.Next(side == 0 ? "side1" : "side2");
      reader.Count(words, 4);
      SideSetup& setup = replay.setup.sides[side];
      setup.life = reader.Number<int32_t>(words[0]);
      setup.damagePercent = reader.Number<int32_t>(words[1]);
      setup.controller = static_cast<Controller>(reader.Choice(words[2], kControllers));
      setup.tier = static_cast<CpuTier>(reader.Choice(words[3], kTiers));
      if (setup.life <= 0 || setup.damagePercent < 0) reader.Fail("life and damage out of range");
    }
    std::vector<std::string> rounds = reader.Next("rounds");
    reader.Count(rounds, 2);
    replay.setup.totalRounds = reader.Number<int32_t>(rounds[0]);
    replay.setup.roundFrames = reader.Number<int32_t>(rounds[1]);
    if (replay.setup.totalRounds <= 0 || replay.setup.roundFrames <= 0) {
      reader.Fail("rounds and round frames must be above 0");
    }
    std::vector<std::string> content = reader.Next("content");
    reader.Count(content, 1);
    replay.contentFingerprint = reader.Number<uint64_t>(content[0], 16);
    replay.inputs[0] = ReadRuns(reader, "p1");
    replay.inputs[1] = ReadRuns(reader, "p2");
    // Frames() looks at the first player's inputs only; equal lengths let CheckReplay index both
    // lists with one counter.
    if (replay.inputs[0].size() != replay.inputs[1].size()) {
      reader.Fail("the players' inputs cover different numbers of frames");
    }
    if (replay.Frames() == 0) reader.Fail("the replay holds no frames");
    std::vector<std::string> hashes = reader.Next("hashes");
    if (hashes.empty()) reader.Fail("\"hashes\" needs the hash interval");
    replay.hashEvery = reader.Number<uint32_t>(hashes[0]);
    // An interval longer than the replay would leave no frame checked: anything would match.
    if (replay.hashEvery == 0 || replay.hashEvery > replay.Frames()) {
      reader.Fail(fmt::format("the hash interval must be from 1 to the replay's {} frames",
                              replay.Frames()));
    }
    // Word 0 is the interval, so the hashes start at word 1.
    for (size_t i = 1; i < hashes.size(); ++i) {
      replay.hashes.push_back(reader.Number<uint64_t>(hashes[i], 16));
    }
    // The division rounds down: 130 frames at an interval of 60 need 2 hashes, after frames 59 and
    // 119.
    if (replay.hashes.size() != replay.Frames() / replay.hashEvery) {
      reader.Fail(fmt::format("expected {} hashes", replay.Frames() / replay.hashEvery));
    }
    return replay;
  } catch (const BadReplay& e) {
    // The version is mentioned only when parsing failed. A file from another version that parses
    // is returned normally, and CheckReplay then declines to run it.
    error =
        version == kSimulationVersion
            ? std::string(e.what())
            : fmt::format("{}: recorded by simulation version {}, this game runs version {} ({})",
                          name, version, kSimulationVersion, e.what());
    return std::nullopt;
  }
}

bool WriteReplay(const std::filesystem::path& path, const Replay& replay, std::string& error) {
  // Binary mode keeps "\n" from being translated on platforms that would do so.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << FormatReplay(replay);
  // Closed before the test because closing flushes buffered text, and a failure there must count.
  // A failed open also ends up in the error branch, since the stream stays failed.
  out.close();
  if (!out) {
    error = fmt::format("{}: the replay could not be written", path.string());
    return false;
  }
  return true;
}

std::optional<Replay> ReadReplay(const std::filesystem::path& path, std::string& error) {
  std::string text, problem;
  if (FileReader::Read(path, kMaxReplayFileBytes, text, problem) != FileReader::Status::Read) {
    error = fmt::format("{} {}", path.string(), problem);
    return std::nullopt;
  }
  return ParseReplay(text, path.string(), error);
}

// Compares names side by side, so the same two fighters in swapped places do not fit. The
// fingerprint is left to CheckReplay, which allows a re-run on changed content.
bool ReplayFitsContent(const Replay& replay, const BattleContent& content, std::string& error) {
  if (replay.stage != content.stage.name) {
    error = fmt::format("the replay's stage \"{}\" is not the content's (\"{}\")", replay.stage,
                        content.stage.name);
    return false;
  }
  for (size_t side = 0; side < 2; ++side) {
    if (replay.fighters[side] != content.fighters[side].name) {
      error = fmt::format("the replay's fighter{} \"{}\" is not the content's (\"{}\")", side + 1,
                          replay.fighters[side], content.fighters[side].name);
      return false;
    }
  }
  return true;
}

// Differing content does not stop the run; it is noted in the message and keeps Passed() false
// even if every hash agrees. Names are not compared here, that is ReplayFitsContent's part.
ReplayCheckResult CheckReplay(const Replay& replay, const BattleContent& content) {
  ReplayCheckResult result;
  if (replay.simulationVersion != kSimulationVersion) {
    result.versionMatches = false;
    result.message = fmt::format(
        "replay: recorded by simulation version {}, this game runs version {}; not re-run",
        replay.simulationVersion, kSimulationVersion);
    return result;
  }
  result.contentMatches = replay.contentFingerprint == content.fingerprint;
  BattleState state = NewBattle(content, replay.setup);
  for (size_t frame = 0; frame < replay.Frames(); ++frame) {
    Step(state, content, replay.inputs[0][frame], replay.inputs[1][frame]);
    // With an interval of 60, frame 59 gives hash 0 and frame 119 gives hash 1. On earlier frames
    // the subtraction wraps around, but the remainder test below skips them before the index is
    // used.
    size_t hash = (frame + 1) / replay.hashEvery - 1;
    if ((frame + 1) % replay.hashEvery != 0 || hash >= replay.hashes.size()) continue;
    if (StateHash(state) != replay.hashes[hash]) {
      // With hashes every N frames the difference arose at most N - 1 frames earlier.
      result.firstDifferentFrame = static_cast<int64_t>(frame);
      break;
    }
  }
  // Ends in "; " because it is placed in front of either verdict below.
  std::string content_note =
      result.contentMatches
          ? std::string()
          : fmt::format("content differs from the recording ({:016x}, recorded {:016x}); ",
                        content.fingerprint, replay.contentFingerprint);
  if (result.firstDifferentFrame >= 0) {
    result.message = fmt::format("replay: {}the state first differs at frame {} of {}",
                                 content_note, result.firstDifferentFrame, replay.Frames());
  } else {
    result.message =
        fmt::format("replay: {}all {} frames match the recording", content_note, replay.Frames());
  }
  return result;
}

}  // namespace rb::fighting
