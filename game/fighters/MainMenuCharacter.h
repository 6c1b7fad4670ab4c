#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include "fighting/FightingConfig.h"

namespace rb {

class AnimatorController;
class GameObject;
class Transform;
class TypeRegistry;

/// Puts the player's last chosen fighter on a stand in the main menu: whenever its object
/// becomes active it replaces the model shown (one at a time, shared by every stand) by the
/// fighter stored as "lastSelecetedCharacter", idling on `animator`. The model's own record
/// dresses it in its stored clothing when it starts.
class MainMenuCharacter : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  /// The stand is this object; the fighters are the framework's story-mode ones; UpdateChar.
  void OnEnable() override;
  /// Destroys the model shown, then builds the stored fighter's model on the stand. A stored
  /// index outside the list shows the nearest fighter, with a log line.
  void UpdateChar();

  /// The key the fighter selection writes the chosen list index to.
  static constexpr const char* kLastSelectedKey = "lastSelecetedCharacter";

  Ref<Transform> spawnPoint;
  std::vector<CharacterEntry> selectableCharacters;
  /// Idle controller given to the menu model.
  std::shared_ptr<AnimatorController> animator;
  int index_ = 0;
  /// The model shown now, by whichever stand built it.
  static Ref<GameObject> currentCharacter;
};

}  // namespace rb
