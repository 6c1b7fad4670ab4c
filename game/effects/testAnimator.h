#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace rb {

class TypeRegistry;

/// Sits on the parent of a group of blocks. Space (outside building mode) bumps the blocks into
/// the air one after another; while they fly, each block above the resting height is coloured by
/// how high it is.
class testAnimator : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);
  /// Collects the hierarchy and the first block's resting height and green.
  void Start() override;
  /// Space starts a bump sequence (several may run at once).
  void Update() override;
  /// Colours the blocks above the resting height, unless randomize or building mode is on.
  void FixedUpdate() override;

  /// The parent and every object below it, parent first.
  std::vector<Ref<Transform>> T;
  /// Seconds between two blocks.
  float waitTime = 1;
  /// Strength of the upward impulse.
  float xForce = 2;
  /// Resting height: the first block's height at start.
  float tempy = 0;
  /// The first block's green colour component at start.
  float tempg = 0;

 private:
  Sequence Bump();
};

}  // namespace rb
