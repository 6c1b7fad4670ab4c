#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include "game/career/SpinWheel.h"

namespace rb {

class GameObject;
class TypeRegistry;

/// Draws the wheel's turn on the canvas, which places elements but does not rotate them: every
/// frame each prize slot is put on a circle round the wheel's centre at the wheel's angle plus
/// its own, slot i sitting under the pointer when the wheel stands at anglePerItem × i.
class WheelFace : public Behaviour {
 public:
  /// Registers the class and its editor fields.
  static void Register(TypeRegistry& registry);

  void LateUpdate() override;

  Ref<SpinWheel> wheel;
  /// One slot per prize, in the wheel's order; children of the wheel's centre.
  std::vector<Ref<GameObject>> slots;
  /// Distance of the slots from the centre, in reference pixels.
  float radius = 150;
  /// Where the pointer stands, in degrees counter-clockwise from the right (90: on top).
  float pointerAngle = 90;
};

}  // namespace rb
