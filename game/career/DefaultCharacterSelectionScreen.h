#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

#include "fighting/CharacterSelectionScreen.h"

namespace rb {

class GameObject;
class TypeRegistry;

/// The framework's roster with the game's set-up: the opponent comes preset from the battle
/// state, the career goes on to its opening words, and leaving shows an interstitial.
class DefaultCharacterSelectionScreen : public CharacterSelectionScreen {
 public:
  static void Register(TypeRegistry& registry);
  /// After the framework's list: no choice for player 1, player 2 is the roster's fighter at
  /// LevelManager::Cid (logged), player 1's cursor on "lastSelecetedCharacter" (or where ResumeAt
  /// asked, back from the customization), player 2's on
  /// Cid; in the shop alone (the main menu's Fighters) the title reads shopTitle and the
  /// opponent's name, stand and plinth are hidden; then the fighter shop on the same object
  /// starts (with the level in a career battle). The shop's background3dPrefab, when set, is
  /// the scenery built behind the models.
  void OnShow() override;
  /// Refuses a fighter the player does not own (logged "Locked").
  bool CanChoose(int position) override;
  /// The opponent's model keeps its template's clothing (player2) and its panel follows it
  /// (ShowOpponent); the hovered fighter's id becomes the customization screen's fighter
  /// (CustomizationManager::selectedCharacter) and the shop's (ShowFighter). In the shop alone
  /// the one model stands at the shop's positionOnlyPlayer1, turned by rotationOnlyPlayer1.
  void OnModelShown(int player, GameObject& model, int position) override;
  /// Career: the story-mode opening screen at once; otherwise the framework's 0.8 s wait.
  void GoToNext() override;
  /// To the versus screen in versus; otherwise an interstitial, then the main menu.
  void GoBack() override;
  /// The shop has nothing to choose for a fight: it says what can be done there.
  std::string PromptText() const override;

  /// The screen's title, which reads fightTitle before a fight and shopTitle in the shop.
  Ref<Text> title;
  /// The menu keys' hint, hidden while two players choose with their fight controls.
  Ref<GameObject> menuHint;
  std::string fightTitle = "CHOOSE YOUR FIGHTER";
  std::string shopTitle = "FIGHTERS";
};

}  // namespace rb
