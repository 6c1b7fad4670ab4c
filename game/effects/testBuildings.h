#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace rb {

class TypeRegistry;

/// Sits on the parent of a group of blocks. Space (in building mode) gives the blocks random
/// building-like proportions one after another.
class testBuildings : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);
  /// Collects the hierarchy, parent first.
  void Start() override;
  /// Space starts a build sequence (several may run at once).
  void Update() override;

  /// The parent and every object below it, parent first.
  std::vector<Ref<Transform>> T;
  /// Seconds between two blocks.
  float waitTime = 1;
  /// Upper bound of the vertical scale.
  float maxHeight = 2;

 private:
  Sequence Build();
};

}  // namespace rb
