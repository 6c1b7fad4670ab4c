#pragma once

namespace rb {

class CharacterProperties;

/// Where the battle finds a fighter's record: the one place that knows where the records live.
/// Today they ride on the main scene's roster objects (one per fighter, active or not).
struct FighterRecords {
  /// The record whose CharacterId is `characterId`, or null (with a log line).
  static const CharacterProperties* Find(int characterId);
};

}  // namespace rb
