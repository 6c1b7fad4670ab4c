#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include "engine/audio/AudioClip.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "fighting/FightingScreen.h"
#include "fighting/battle/PlayerInput.h"

namespace rb {

class GameObject;
class Template;
class TypeRegistry;

/// The roster: a tile per fighter the mode offers (its portrait or colour and its name) and a
/// cursor per player. Player 1 moves with left/right and confirms with Submit. Against the
/// computer, player 1 picks the opponent too, after their own fighter. With a second player on
/// this machine each player steers their own cursor with the controls they fight with (the action
/// map's left, right and light punch: player 1's keys and pad 1, player 2's keys and pad 2), and the
/// UI's navigation is off while the screen shows, so neither steers the other's cursor; the
/// pointer still works. The hovered fighter's model stands on each player's stand. Cancel takes
/// back the last choice, or leaves the screen.
///
/// With cursorKeys off (and one player) the screen is driven by its buttons instead: the arrows
/// and Submit move between its options (the UI's navigation), and the game moves player 1's
/// cursor through the one-shot step requests and chooses through RequestSelect. While it shows, the camera on the
/// framework's object renders the models on their stands, in front of an optional 3D background
/// built from backgroundTemplate.
class CharacterSelectionScreen : public FightingScreen {
 public:
  static void Register(TypeRegistry& registry);
  /// Takes the list of the current mode and puts the cursors on its first two fighters (player
  /// 1's where ResumeAt asked, if it did).
  void OnShow() override;
  void OnHide() override;
  /// Gathers the fight controls' presses of both players (two players only).
  void Update() override;
  void DoFixedUpdate() override;
  /// Cancel from the option navigation (cursorKeys off): as the Cancel key with the cursor keys.
  void OnCancel() override;

  /// Fills the tiles from characters(); tiles beyond the list are hidden.
  virtual void OnShowCharacters();
  /// Moves `player`'s cursor (0 or 1) one tile, wrapping round (the step requests stop at the
  /// ends instead).
  void StepLeft(int player);
  void StepRight(int player);
  /// A click on tile `position`: the cursor player 1 drives moves onto it, as the steps move it.
  void PointTile(int position);
  /// `player`'s confirm button: TrySelectCharacter, then GoToNext once both are chosen.
  void Confirm(int player);
  /// Locks in the fighter under the cursor `player` drives; false when that cannot be.
  virtual bool TrySelectCharacter(int player);
  /// Both chosen: writes the choices to the config and, 0.8 s later, goes on.
  virtual void GoToNext();
  /// Back to the versus screen, or to the main menu from training.
  virtual void GoBack();
  /// Whether a human player (player 1, or player 2 when two play) may choose the fighter at
  /// `position`; the framework refuses none.
  virtual bool CanChoose(int position);
  /// A hovered fighter's model (list position `position`) has just been built on `player`'s
  /// stand, before it starts.
  virtual void OnModelShown(int player, GameObject& model, int position);
  /// What the prompt says now: who chooses next, or "Get ready!".
  virtual std::string PromptText() const;

  /// Player 1 chooses the fighter at `position`, only when it is the hovered one and nothing is
  /// chosen yet; against the computer the opponent under its cursor is taken as it stands.
  void RequestSelect(int position);
  /// One-shot requests to move player 1's cursor one fighter left or right, as if the direction
  /// were pushed but without wrapping round at the ends: the next fixed step while the screen
  /// shows consumes and clears them.
  static bool stepLeftRequest;
  static bool stepRightRequest;

  /// The fighters on offer, by name, in tile order.
  const std::vector<std::string>& characters() const { return characters_; }
  int cursor(int player) const { return cursors_[Side(player)]; }
  /// Puts `player`'s cursor on tile `position` (kept within the list).
  void SetCursor(int player, int position);
  /// The next showing puts player 1's cursor back on list position `position` (kept within the
  /// list), for a detour off the screen and back (dressing the hovered fighter) instead of a
  /// fresh start.
  void ResumeAt(int position) { resumeAt_ = position; }
  /// Whether this showing resumed where ResumeAt asked.
  bool resumed() const { return resumed_; }
  bool chosen(int player) const { return chosen_[Side(player)]; }
  /// The player whose cursor the keys of `player` drive now (against the computer, player 1
  /// drives both in turn).
  int DrivenCursor(int player) const;
  /// Two humans on this machine (versus without the computer).
  static bool TwoPlayers();

  std::vector<Ref<Image>> tiles;
  /// Framed round the hovered tile: siblings of the tiles.
  Ref<RectTransform> player1Cursor;
  Ref<RectTransform> player2Cursor;
  Ref<Text> player1Name;
  Ref<Text> player2Name;
  /// What drives each player (ControlBindings::DevicesLabel; "Computer" for the CPU), kept up to
  /// date as pads come and go; optional.
  Ref<Text> player1Controls;
  Ref<Text> player2Controls;
  Ref<Text> prompt;
  /// Where the hovered fighter's model stands.
  Ref<Transform> player1Stand;
  Ref<Transform> player2Stand;
  std::shared_ptr<AudioClip> moveCursorSound;
  std::shared_ptr<AudioClip> selectSound;
  std::shared_ptr<AudioClip> cancelSound;
  /// Player 1 moves and chooses with left/right and Submit (else only through the requests).
  bool cursorKeys = true;
  /// Template of the 3D scenery behind the models, built on show when none stands; optional.
  std::shared_ptr<Template> backgroundTemplate;
  /// The scenery built from backgroundTemplate, or null (also once something destroyed it).
  GameObject* background() const { return background_.get(); }

 protected:
  /// Writes the fighters under both cursors to the config as the match's choices.
  void StoreChoices();

 private:
  static size_t Side(int player) { return player == 1 ? 1 : 0; }
  void Step(int player, int by, bool wrap);
  void MoveCursor(size_t side, int position);
  void Refresh();
  void ShowControls();
  void ShowModel(size_t side);
  void TakeBackChoice();
  void SetFrameworkCamera(bool on);
  /// Both players' fight controls held now, player 1's first.
  static std::array<fighting::PlayerInput, 2> FightControlsHeld();
  std::vector<std::string> characters_;
  std::array<int, 2> cursors_{0, 0};
  std::array<bool, 2> chosen_{false, false};
  std::array<std::string, 2> shownModel_;
  std::array<Ref<GameObject>, 2> models_;
  bool goingOn_ = false;
  Ref<GameObject> background_;
  std::optional<int> resumeAt_;
  bool resumed_ = false;
  // With two players: each one's fight controls held last frame, and those pressed since the
  // last fixed step.
  std::array<fighting::PlayerInput, 2> fightHeld_{};
  std::array<fighting::PlayerInput, 2> fightPressed_{};
};

}  // namespace rb
