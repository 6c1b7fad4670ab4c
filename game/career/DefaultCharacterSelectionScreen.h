#pragma once
#include "fighting/CharacterSelectionScreen.h"

namespace rb {

class TypeRegistry;

/// The framework's roster with the game's set-up: the opponent comes preset from the battle
/// state, the career goes on to its opening words, and leaving shows an interstitial.
class DefaultCharacterSelectionScreen : public CharacterSelectionScreen {
 public:
  static void Register(TypeRegistry& registry);
  /// After the framework's list: no choice for player 1, player 2 is the roster's fighter at
  /// LevelManager::Cid (logged), player 1's cursor on the first tile, player 2's on Cid.
  void OnShow() override;
  /// Career: the story-mode opening screen at once; otherwise the framework's 0.8 s wait.
  void GoToNext() override;
  /// To the versus screen in versus; otherwise an interstitial, then the main menu.
  void GoBack() override;
};

}  // namespace rb
