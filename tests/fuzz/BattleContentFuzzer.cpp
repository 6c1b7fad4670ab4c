// Feeds each input to the battle loader as a fighter file, beside the shipped battle rules. A
// fighter that loads then fights itself in a short CPU-against-CPU match, so whatever the loader
// accepts must also be safe to simulate (no overflow, no out-of-range move or box).
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "fighting/battle/Battle.h"
#include "fighting/battle/ContentLoader.h"

namespace {

constexpr int kFrameBudget = 1200;  // twenty seconds of fight

std::string ReadShipped(const char* relative) {
  std::ifstream in(std::string(RB_CONTENT_DIR) + "/" + relative, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rb::fighting;
  static const std::string rules = ReadShipped("battle.json");
  std::string fighter(reinterpret_cast<const char*>(data), size);
  ContentSources sources{{"battle.json", rules},
                         {{{"fighters/fuzz.json", fighter}, {"fighters/fuzz.json", fighter}}}};
  std::string error;
  auto content = ParseBattleContent(sources, error);
  if (!content) return 0;
  content->rules.introFrames = 1;
  MatchSetup setup = MakeSetup(*content, size);
  for (SideSetup& side : setup.sides) side.controller = Controller::Cpu;
  setup.sides[0].tier = CpuTier::Expert;
  setup.sides[1].tier = CpuTier::Hard;
  BattleState state = NewBattle(*content, setup);
  for (int frame = 0; frame < kFrameBudget && state.phase != RoundPhase::MatchOver; ++frame) {
    Step(state, *content, 0, 0);
  }
  return 0;
}
