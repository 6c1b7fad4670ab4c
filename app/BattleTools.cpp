/*
 * Runs two jobs from the command line: checking a recorded replay and printing a fighter's frame
 * data. Both load their input through calls that fill an error string, print that to stderr and
 * return 2 on failure; results go to stdout. The replay check works in stages, since the content
 * to load is named by the replay itself.
 */
#include "app/BattleTools.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fmt/format.h>
#include <optional>

#include "fighting/battle/ContentLoader.h"
#include "fighting/battle/FrameData.h"
#include "fighting/battle/Replay.h"

namespace rb {
namespace {

using namespace fighting;

// Goes through unsigned char because std::tolower is undefined for negative char values.
std::string Lower(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

}  // namespace

int BattleTools::CheckReplayFile(const std::filesystem::path& file,
                                 const std::filesystem::path& contentDir) {
  std::string error;
  const std::optional<Replay> replay = ReadReplay(file, error);
  if (!replay) {
    std::fprintf(stderr, "ringbound: %s\n", error.c_str());
    return 2;
  }
  // The replay names its fighters; lower-casing turns "Kaede" into "kaede" before the lookup.
  const std::optional<BattleContent> content =
      LoadBattleContent(contentDir, Lower(replay->fighters[0]), Lower(replay->fighters[1]), error);
  if (!content) {
    std::fprintf(stderr, "ringbound: the replay's content cannot be read: %s\n", error.c_str());
    return 2;
  }
  // A replay that does not fit returns 2 before any frame is played, so 1 is kept for one that ran
  // and differed.
  if (!ReplayFitsContent(*replay, *content, error)) {
    std::fprintf(stderr, "ringbound: %s: %s\n", file.string().c_str(), error.c_str());
    return 2;
  }
  const ReplayCheckResult result = CheckReplay(*replay, *content);
  if (result.Passed()) {
    std::printf("replay %s matches (%zu frames)\n", file.string().c_str(), replay->Frames());
    return 0;
  }
  std::printf("replay %s does not match: %s\n", file.string().c_str(), result.message.c_str());
  // Frame 0 can be the first to differ; a negative value means there is no frame to name.
  if (result.firstDifferentFrame >= 0) {
    std::printf("first different frame: %lld\n",
                static_cast<long long>(result.firstDifferentFrame));
  }
  return 1;
}

int BattleTools::PrintFrameData(const std::string& fighter,
                                const std::filesystem::path& contentDir) {
  std::string error;
  const std::string name = Lower(fighter);
  // The fighter against itself, as the table measures each move on an opponent.
  const std::optional<BattleContent> content = LoadBattleContent(contentDir, name, name, error);
  if (!content) {
    std::fprintf(stderr, "ringbound: %s\n", error.c_str());
    return 2;
  }
  // fputs prints the table as it is, so a percent sign in it is not taken for a format.
  std::fputs(FrameDataTable(*content).c_str(), stdout);
  return 0;
}

}  // namespace rb
