#pragma once
#include <vector>

#include "engine/core/Ref.h"

#include "engine/ui/Button.h"

#include "fighting/FightingScreen.h"

namespace rb {

class GameObject;
class TypeRegistry;

/// The main menu: the modes, the options and Quit, which asks first (so does Cancel). While the
/// question is up only its own buttons can be used.
class MainMenuScreen : public FightingScreen {
 public:
  static void Register(TypeRegistry& registry);
  /// Closes a quit question left open.
  void OnShow() override;
  /// Cancel asks whether to quit, or takes the question back when it is up.
  void OnCancel() override;

  virtual void GoToStoryModeScreen();
  virtual void GoToVersusModeScreen();
  virtual void GoToTrainingModeScreen();
  virtual void GoToOptionsScreen();
  /// Asks whether to quit (shows quitConfirmation, highlighting quitCancelButton); without a
  /// question set in the scene, quits at once.
  virtual void Quit();
  /// The answer yes: the game quits.
  virtual void ConfirmQuit();
  /// The answer no: back to the menu, on the Quit option.
  virtual void CancelQuit();
  bool isAskingToQuit() const;

  Ref<GameObject> quitConfirmation;
  Ref<Button> quitCancelButton;

 private:
  /// Whether `button` belongs to the quit question.
  bool InQuestion(const Button& button) const;
  void SetMenuInteractable(bool value);
  std::vector<Ref<Button>> disabledForQuestion_;
};

}  // namespace rb
