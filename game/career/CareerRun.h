#pragma once
#include <cstdint>
#include <optional>

namespace rb {

/// The career run's one owner: the set-up of the coming battle (opponent, stage, level, base
/// reward) and the continent the level map shows, kept for the whole run and never stored. The
/// level map, the mode buttons, the versus screen, the fighter selection and the victory screen
/// change it through the steps below; LevelManager's statics (Cid, Stageid, SelectedLevel,
/// LevelReward, ContinentId) are read-only views of it.
///
/// The game mode is not kept here: it is the framework's (FightingConfig::mode, where the career
/// is the framework's story mode), and Mode() reads it as the game counts it.
class CareerRun {
 public:
  static constexpr int32_t kTraining = 0;
  static constexpr int32_t kCareer = 1;
  static constexpr int32_t kVersus = 2;

  /// The run's state (a fresh run is CareerRun{}: everything 0).
  static CareerRun& Get();

  /// The framework's mode as the game counts it: kCareer for its story mode, kVersus, kTraining
  /// (also while no config is live).
  static int32_t Mode();
  /// The coming battle's level index while the career runs; none in the other modes.
  std::optional<int> CareerLevel() const;

  /// Roster position of the opponent (an index into the framework's characters).
  const int32_t& opponent() const { return opponent_; }
  /// Index of the battle's stage in the framework's stages.
  const int32_t& stage() const { return stage_; }
  /// Index of the chosen level, from 0 (the level's number less one).
  const int32_t& level() const { return level_; }
  /// Base coin reward of the coming battle.
  const int32_t& reward() const { return reward_; }
  /// The continent whose levels the map shows.
  const int32_t& continent() const { return continent_; }

  /// The opponent, stage and base reward of a battle whose level is not chosen yet (the level
  /// map opening); the level and continent stay.
  void SetUpBattle(int32_t opponent, int32_t stage, int32_t reward);
  /// The level of index `level` was chosen on the map, with its opponent, stage and reward.
  void ChooseLevel(int32_t level, int32_t opponent, int32_t stage, int32_t reward);
  /// The victory screen's Next: the level after the one just won.
  void NextLevel() { ++level_; }
  void SetOpponent(int32_t opponent) { opponent_ = opponent; }
  void SetReward(int32_t reward) { reward_ = reward; }
  void ShowContinent(int32_t continent) { continent_ = continent; }

 private:
  int32_t opponent_ = 0;
  int32_t stage_ = 0;
  int32_t level_ = 0;
  int32_t reward_ = 0;
  int32_t continent_ = 0;
};

}  // namespace rb
