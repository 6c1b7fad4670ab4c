#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "fighting/battle/BattleContent.h"

namespace rb::fighting {

/// One content file's name (as errors show it) and text.
struct ContentSource {
  std::string file;
  std::string text;
};

/// The rules file and both sides' fighter files of one fight.
struct ContentSources {
  ContentSource battle;
  std::array<ContentSource, 2> fighters;
};

/// Parses and checks a fight's content. On bad data returns nothing and sets `error` to one
/// line naming the file and the field: "fighters/kaede.json: moves[2].startup: expected ...".
std::optional<BattleContent> ParseBattleContent(const ContentSources& sources, std::string& error);

/// Largest content file read; a fighter file is a few kilobytes.
inline constexpr size_t kMaxContentFileBytes = 4u << 20;

/// Reads `contentDir`/battle.json and `contentDir`/fighters/<name>.json for both fighters, then
/// parses them as ParseBattleContent does (a missing file is an error line too).
std::optional<BattleContent> LoadBattleContent(const std::filesystem::path& contentDir,
                                               std::string_view fighter1, std::string_view fighter2,
                                               std::string& error);

}  // namespace rb::fighting
