#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"

namespace rb {

class TypeRegistry;

/// Frames both fighters from the front of the stage: its object (the scene's 3D camera) looks
/// along +Z at the point between them and backs away as they separate, so both stay in view
/// with `margin` world units to spare on each side (through the field of view of the Camera on its
/// object, across the 16:9 game view); the distance stays within minDistance and
/// maxDistance and the centre within ±centreLimit. Frame moves it toward that framing (eased by
/// followSpeed) unless FightingConfig's freezeCamera holds it still; Snap puts it there at once.
class BattleCamera : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  /// Where the camera stands and what it looks at for fighters at world x `x1` and `x2`.
  struct Framing {
    Vector3 position{0};
    Vector3 lookAt{0};
  };
  Framing FramingFor(float x1, float x2) const;

  /// Eases toward the framing of `x1`, `x2` over `deltaTime` seconds, unless frozen.
  void Frame(float x1, float x2, float deltaTime);
  /// Takes the framing of `x1`, `x2` at once (a battle's first frame), frozen or not.
  void Snap(float x1, float x2);

  float margin = 1.4f;
  float minDistance = 4.5f;
  float maxDistance = 9;
  float centreLimit = 3.5f;
  /// Height of the camera and of the point it looks at, world units.
  float height = 1.5f;
  float lookHeight = 1.1f;
  /// Fraction of the way to the framing covered per second (exponential easing); 0 snaps.
  float followSpeed = 6;

 private:
  void Place(const Framing& framing);
};

}  // namespace rb
