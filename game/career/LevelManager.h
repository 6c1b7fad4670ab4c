#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include "engine/ui/Text.h"

namespace rb {

class GameObject;
class Level;
class TypeRegistry;

/// The career's level map, on the object that holds one level panel per continent. The set-up
/// of the coming battle is CareerRun's: the map writes it when a level is chosen, and its statics
/// below are read-only views of it (the names the character selection, the battle and the result
/// screens know it by).
///
/// The screens' objects are kept between showings, so every opening of the map counts as its
/// start: the battle state goes back to the map's defaults and the chosen continent's panel
/// shows.
class LevelManager : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);
  /// The map opens: Cid and Stageid 0, LevelReward kMapReward (SelectedLevel and ContinentId
  /// keep their values); then ShowWorld.
  void OnEnable() override;

  /// Deactivates every entry of _worlds, then activates _worlds[ContinentId]; the screen's focus
  /// starts on the level to play next there (FocusLevel).
  void ShowWorld();
  /// The player chose `level`: its index, opponent, stage, round time and reward become the
  /// battle's, then next. (The computer's tier, CpuTier, is the match's own: the CPU level chosen
  /// on the versus screen stays.)
  void SelectLevel(const Level& level);
  /// The config's stage := Stageid, 3 rounds, and the character selection through a fade of
  /// kToSelectionFade.
  void next();
  /// Waits 0.2 s, then loads scene 2 in place of this one. No flow of the game calls it.
  void WaitandLoad();

  /// The computer's strength for the level of index `levelIndex`: one step up per continent
  /// (Easy, Normal, Hard ...), at most the hardest.
  static int CpuTier(int levelIndex);
  /// The level the map focuses in a panel holding levels `first`..`last`: the one after the
  /// last chosen (SelectedLevel + 1, as the victory screen's Next leaves it) when unlocked,
  /// else the furthest unlocked one, kept within the panel.
  static int FocusLevel(int first, int last);

  // Views of CareerRun's values.
  /// Roster position of the opponent (CareerRun::opponent).
  static const int32_t& Cid;
  /// Index of the battle's stage (CareerRun::stage).
  static const int32_t& Stageid;
  /// Index of the chosen level, from 0 (CareerRun::level).
  static const int32_t& SelectedLevel;
  /// Base coin reward of the coming battle (CareerRun::reward).
  static const int32_t& LevelReward;
  /// The continent whose levels the map shows (CareerRun::continent).
  static const int32_t& ContinentId;

  static constexpr int32_t kMapReward = 500;
  static constexpr int kCareerRounds = 3;
  static constexpr float kToSelectionFade = 0.5f;
  static constexpr int kLevelsPerContinent = 10;

  /// One level panel per continent, by continent id.
  std::vector<Ref<GameObject>> _worlds;

 private:
  Sequence LoadAfterWait();
};

/// A continent's button on the level map: its name, its lock, and the highlight of the
/// continent that holds the furthest unlocked level (the button's Outline and the Animation on
/// its object). Refreshed from the store every time the map opens.
class Continent : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);
  /// Remembers the scene's outline and animation state: an unlocked continent that is not the
  /// current one shows it.
  void Awake() override;
  /// Name, lock and highlight from "uLevels".
  void OnEnable() override;
  /// An interstitial; ContinentId := id; _levelsBox shown.
  void SelectContinent();

  /// Continent `id` is open once its first level (10·id + 1) is.
  static bool IsUnlocked(int id, int unlockedLevels);
  /// The furthest unlocked level lies in continent `id`.
  static bool IsCurrent(int id, int unlockedLevels);

  Ref<Text> NameText;
  std::string _name;
  Ref<GameObject> xLock;
  int32_t id = 0;
  Ref<GameObject> _line;
  Ref<GameObject> _levelsBox;

 private:
  void SetHighlight(bool outlineOn, bool animationOn);
  bool sceneOutline_ = false;
  bool sceneAnimation_ = false;
};

/// A level's button on the level map: number, name, reward, round time, best stars and lock;
/// the newest unlocked level is full size and its number animated. Refreshed from the store
/// every time the map opens.
class Level : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);
  /// Remembers the scene's scale and number animation (levels other than the newest show them).
  void Awake() override;
  /// Lock, labels and stars from "uLevels" and "levelStars" + LeveLId.
  void OnEnable() override;
  /// The button's action: hands this level to the LevelManager above it (SelectLevel).
  void Choose();

  /// The round time as the label shows it: minutes and seconds, two digits each below ten
  /// minutes ("01 : 00", "02 : 05", "10 : 00").
  static std::string TimeLabel(int32_t seconds);

  int32_t LeveLId = 1;
  Ref<GameObject> xLock;
  bool Locked = true;
  int32_t CharacterId = 0;
  int32_t StageId = 0;
  std::string levelName = "Level Name";
  /// The level's story card, which the career's opening screen shows before its battle.
  std::string story;
  int32_t levelReward = 500;
  int32_t levelTime = 60;
  Ref<Text> LevelText;
  Ref<Text> LevelNameText;
  Ref<Text> LevelRewardText;
  Ref<Text> LevelTimeText;
  /// At least 3 star markers.
  std::vector<Ref<GameObject>> Stars;
  Ref<GameObject> _line;

 private:
  void SetNumberAnimation(bool on);
  Vector3 sceneScale_{1, 1, 1};
  bool sceneAnimation_ = false;
};

/// Switches the stage selection between the career's level map and the framework's stage list
/// by the game mode (CareerRun::Mode, shown to scenarios as its static `mode`). On the screen's
/// root object, so it runs before anything under the map wakes up.
class customLevelSelection : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);
  /// Career: customSelection shown, oldSelection hidden; any other mode the reverse.
  void OnEnable() override;

  Ref<GameObject> customSelection;
  Ref<GameObject> oldSelection;
};

}  // namespace rb
