#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"

#include "engine/assets/Template.h"

namespace rb {

class TypeRegistry;

/// Spawns numbered copies of a template in a row under itself.
class TestSpawner : public Behaviour {
 public:
  /// Registers the class, its fields and its actions.
  static void Register(TypeRegistry& registry);

  /// Places the next copy one Offset further along; returns it (null when it cannot be built).
  GameObject* Spawn();
  /// Starts the numbering and the row again.
  void Reset();
  /// Reset, then destroy at once every active object below the spawner.
  void FullReset();

  /// What to spawn.
  std::shared_ptr<Template> SpawnObj;
  /// Base position of the row.
  Vector3 StartPos{0, 0, 0};
  /// Step between two copies.
  Vector3 Offset{0, 0, 0};
  /// Position of the last copy.
  Vector3 pos{0, 0, 0};
  /// Copies spawned since the last reset.
  int count = 0;
};

}  // namespace rb
