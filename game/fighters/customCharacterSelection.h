#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include "engine/ui/Text.h"

#include "game/fighters/CharacterProperties.h"
#include "game/fighters/PlayerStatsDisplay.h"

namespace rb {

class CharacterSelectionScreen;
class GameObject;
class Template;
class TypeRegistry;

/// The fighter shop on the framework's character selection (same object): browses the roster
/// with its own index, shows the browsed fighter and the opponent on two stats panels, sells
/// locked fighters and stat upgrades, opens the customization screen and remembers the last
/// fighter chosen.
///
/// The framework hides the selection screen's object between shows and shows it again as a new
/// screen, so the shop's start steps run every time the screen is shown (StartScreen, called by
/// the game's selection screen once the framework has its list). Customize stands for the shop
/// going away: it switches its object off and destroys the framework screen's 3D background;
/// showing the screen again builds both anew.
class customCharacterSelection : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);
  void OnDestroy() override;

  /// The start steps: the first-play highlight, "u0" owned, the browsed fighter from
  /// "lastSelecetedCharacter", the start control's choice of fighter 0, and the opponent's panel
  /// for list position `opponent` (scaled by the level in a career battle, `careerLevel`).
  void StartScreen(int opponent, std::optional<int> careerLevel);
  /// The browse arrows' rule, every physics step.
  void FixedUpdate() override;

  /// Controls.
  void Buy();
  void NoCashOk();
  void NoConfirm();
  /// Buys the fighter the open confirmation asked about (not the one browsed now), and only
  /// for coins actually taken.
  void YesConfirm();
  void Unlockedoks();
  void PreChr();
  void NextChr();
  /// The shop's panels follow player 1's cursor onto list position `position`, however it got
  /// there (these arrows, or a player's own keys with two players).
  void ShowFighter(int position);
  /// The opponent's panel follows player 2's cursor onto list position `position` (with the
  /// career level's strength in a career battle).
  void ShowOpponent(int position);
  void Customize();
  void UpgradeHealth();
  void UpgradePower();
  /// 0 health, 1 power, 2 stamina: 100 × (level + 1) coins for one more level.
  void UpgradeStats(int type);
  void Select();
  void SelectBtnFUnc();
  void Add1000Coins();

  /// Refreshes p from list entry id and the controls that depend on its lock.
  void updateStats(int pl);
  void AddCash(int value);
  void ShowParticle();

  /// The running shop, or empty.
  static Ref<customCharacterSelection> instance;
  /// Always 0: the one layout there is.
  static int32_t selectionType;
  /// Set by the main menu's Fighters entry (cleared when the menu shows again): the screen is
  /// the shop only, without its start control.
  static bool shopOnly;

  /// The cost of the next level of an upgrade at `level`.
  static int UpgradeCost(int level) { return 100 * (level + 1); }
  static constexpr const char* kLastSelectedKey = "lastSelecetedCharacter";
  static constexpr int kCashAmount = 1000;

  Ref<Text> Price;
  Ref<Text> Price2;
  Ref<Text> rPrice;
  Ref<GameObject> buybtn;
  Ref<GameObject> buyBtn2;
  Ref<GameObject> SelectionControls;
  Ref<GameObject> StartBtn;
  Ref<GameObject> nocashD;
  Ref<GameObject> confirmD;
  Ref<GameObject> unlockedD;
  bool playerSelected = false;
  Ref<GameObject> preArrow;
  Ref<GameObject> nextArrow;
  int32_t id = 0;
  Ref<GameObject> selectionPanel;
  Ref<GameObject> highlightpanel;
  Ref<GameObject> highlightedGoBtn;
  bool showpanel = false;
  Ref<GameObject> customize;
  Ref<GameObject> customizePanel;
  Ref<GameObject> selectBtn;
  Ref<GameObject> selectedBtn;
  /// Where the one fighter stands (world position, Euler degrees) when the screen shows a single
  /// model: the shop alone, without an opponent.
  Vector3 positionOnlyPlayer1{-4, 0, 0};
  Vector3 rotationOnlyPlayer1{-4, 0, 0};
  /// The 3D scenery the selection screen builds behind the models, when set.
  std::shared_ptr<Template> background3dPrefab;
  Ref<GameObject> UpgradeParticle;
  bool addingCash = false;
  Ref<GameObject> cashAdded;
  /// The browsed fighter's bare record (or the opponent's, right after the start steps).
  CharacterProperties p;
  Ref<PlayerStatsDisplay> P1;
  Ref<PlayerStatsDisplay> P2;
  Ref<PlayerStatsDisplay> OnlyPlayer1;

 private:
  /// The framework screen on this object (DC), or null with a log line naming `what`.
  CharacterSelectionScreen* Screen(const char* what) const;
  int Count() const;
  /// p := a copy of list entry `position`'s record, refreshed from the store; false (p as it
  /// was) when the entry has no record.
  bool LoadRecord(int position);
  /// Loads list entry `position` into p, scaled to careerLevel_, and shows it on P2.
  void FillOpponentPanel(int position);
  void SendSelect(int position);
  /// Puts the keyboard's focus back on the first usable control after a dialog changed.
  void Refocus();
  Sequence ShowParticleSequence();
  Sequence AddCashSequence(int value);
  CharacterSelectionScreen* DC = nullptr;
  std::optional<int> careerLevel_;  // the career level index of this show's battle, if any
  std::optional<int> confirming_;   // the list position the open confirmation asks about
};

}  // namespace rb
