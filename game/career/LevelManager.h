#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"

namespace rb {

class TypeRegistry;

/// The career's level map. It holds the set-up of the coming battle for the whole run (never
/// stored): the level map, the mode buttons and the versus screen write it; the character
/// selection, the battle and the result screens read it.
class LevelManager : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  /// Roster position of the opponent (an index into the framework's characters).
  static int32_t Cid;
  /// Index of the battle's stage in the framework's stages.
  static int32_t Stageid;
  /// Index of the chosen level, from 0 (the level's number less one).
  static int32_t SelectedLevel;
  /// Base coin reward of the coming battle.
  static int32_t LevelReward;
  /// The continent whose levels the map shows.
  static int32_t ContinentId;
};

/// Switches the stage selection between the career's level map and the framework's stage list
/// by the game mode, which it holds for the run.
class customLevelSelection : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  static constexpr int32_t kTraining = 0;
  static constexpr int32_t kCareer = 1;
  static constexpr int32_t kVersus = 2;
  /// The current game mode: kTraining (also at launch), kCareer or kVersus.
  static int32_t mode;
};

}  // namespace rb
