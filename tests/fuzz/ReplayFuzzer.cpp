// Feeds each input to the replay reader as a replay file; one that reads is held against the
// shipped content as --replay does (its stage and fighters), and one that fits (and is short
// enough for a fuzzing run) is checked, which re-simulates it with whatever set-up and inputs it
// holds.
#include <cstdint>
#include <string>
#include <string_view>

#include "fighting/battle/ContentLoader.h"
#include "fighting/battle/Replay.h"

namespace {

constexpr size_t kFrameBudget = 3000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rb::fighting;
  static const BattleContent content = [] {
    std::string error;
    return *LoadBattleContent(RB_CONTENT_DIR, "kaede", "brann", error);
  }();
  std::string error;
  auto replay = ParseReplay(std::string_view(reinterpret_cast<const char*>(data), size),
                            "fuzz.replay", error);
  if (!replay || !ReplayFitsContent(*replay, content, error) || replay->Frames() > kFrameBudget) {
    return 0;
  }
  CheckReplay(*replay, content);
  return 0;
}
