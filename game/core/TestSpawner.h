#pragma once
#include <memory>

#include "assets/Template.h"
#include "core/Behaviour.h"
#include "core/MathTypes.h"

namespace rb {

class TypeRegistry;

/// Spawns numbered copies of a template in a row under itself.
class TestSpawner : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  /// Places the next copy one Offset further along; returns it (null when it cannot be built).
  GameObject* Spawn();
  void Reset();
  /// Reset, then destroy at once every active object below the spawner.
  void FullReset();

  std::shared_ptr<Template> SpawnObj;
  Vector3 StartPos{0, 0, 0};
  Vector3 Offset{0, 0, 0};
  Vector3 pos{0, 0, 0};
  int count = 0;
};

}  // namespace rb
