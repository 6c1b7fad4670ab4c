#pragma once
#include <vector>

#include "engine/core/Behaviour.h"

#include "game/core/AudioInstance.h"

namespace rb {

class TypeRegistry;

/// A list of named music and sound entries set up in the scene. It plays nothing itself: the
/// game's music and sounds go through the fighting framework.
class AudioManager : public Behaviour {
 public:
  /// Registers the class and its list field.
  static void Register(TypeRegistry& registry);

  /// The entries, from the scene.
  std::vector<AudioInstance> audioInstances;
};

}  // namespace rb
