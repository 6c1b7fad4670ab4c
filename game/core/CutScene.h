#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include "engine/ui/Image.h"

namespace rb {

class TypeRegistry;

/// A cut-scene placeholder: holds its set-up but plays nothing. Its trigger notices when the
/// player walks in (a debug line), which is where playing would start.
class CutScene : public Behaviour {
 public:
  /// Registers the class and its fields.
  static void Register(TypeRegistry& registry);
  /// Checks whether the object that entered is the player.
  void OnTriggerEnter(Collider& other) override;

  /// The cut-scene object.
  Ref<GameObject> cutScene;
  /// Objects the cut-scene would hold still.
  std::vector<Ref<GameObject>> interactiveObjects;
  /// Length in seconds.
  float time = 0;
  /// The fade-out image.
  Ref<Image> fadeImage;
  /// Whether it has played.
  bool played = false;
};

}  // namespace rb
