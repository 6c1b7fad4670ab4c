#pragma once

namespace rb {

class CharacterProperties;

/// Where the battle and the screens find a fighter's record: the one place that knows where the
/// records live. Each fighter's record is the CharacterProperties on the root of its model
/// template, the one the live FightingConfig's roster entry names; its CharacterId is the
/// entry's position.
struct FighterRecords {
  /// The record of roster position `characterId` (identity, price and base stats as the
  /// template gives them; no clothing: nothing is built), or null with a log line.
  static const CharacterProperties* Find(int characterId);
};

}  // namespace rb
