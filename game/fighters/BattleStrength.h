#pragma once
#include <optional>

namespace rb {

class CharacterProperties;

/// How strong a fighter is in battle, from its record and the store's upgrade levels. Life is
/// in life points; power in percent of a hit's base damage. `careerLevel` is the chosen level's
/// index (from 0) in a career battle, nullopt in the other modes.
struct BattleStrength {
  /// Player 1: health + 20 × "healthLevel"+id.
  static float PlayerLife(const CharacterProperties& record);
  /// Player 1: power + 10 × "powerLevel"+id.
  static float PlayerPower(const CharacterProperties& record);
  /// Player 2: 400 + 20 × the level in a career battle, else the record's health.
  static float OpponentLife(const CharacterProperties& record, std::optional<int> careerLevel);
  /// Player 2: 50 + 6 × the level in a career battle, else the record's power.
  static float OpponentPower(const CharacterProperties& record, std::optional<int> careerLevel);
};

}  // namespace rb
