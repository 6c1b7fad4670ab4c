#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"

namespace rb {

class TypeRegistry;

/// Frames both fighters from the front of the stage: its object (the scene's 3D camera) looks
/// along +Z at the point between them and backs away as they separate, so both stay in view
/// with `margin` world units to spare on each side (through the field of view of the Camera on its
/// object, across the 16:9 game view); the distance stays within minDistance and
/// maxDistance and the centre within ±centreLimit. When a fighter is in the air, the camera backs
/// away as far as the view needs to span from the floor to `headroom` above the higher fighter's
/// feet, and it and the point it looks at rise until that top shows. Frame moves it toward that
/// framing (eased by followSpeed) unless FightingConfig's freezeCamera holds it still; Snap puts it
/// there at once. Shake adds a small decaying tremble on top of the framing (a heavy hit).
class BattleCamera : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  /// Where the camera stands and what it looks at for fighters at world x `x1` and `x2`, the
  /// higher one's feet `highest` world units above the floor.
  struct Framing {
    Vector3 position{0};
    Vector3 lookAt{0};
  };
  Framing FramingFor(float x1, float x2, float highest = 0) const;

  /// Eases toward the framing of `x1`, `x2`, `highest` over `deltaTime` seconds, unless frozen;
  /// a shake under way trembles on top of it.
  void Frame(float x1, float x2, float deltaTime, float highest = 0);
  /// Takes the framing at once (a round's first frame), frozen or not.
  void Snap(float x1, float x2, float highest = 0);
  /// Starts a tremble of `strength` world units that dies away over shakeSeconds.
  void Shake(float strength);
  /// The tremble's offset now (zero when none is under way).
  Vector3 shakeOffset() const;

  float margin = 1.4f;
  float minDistance = 4.5f;
  float maxDistance = 9;
  float centreLimit = 3.5f;
  /// Height of the camera and of the point it looks at, world units.
  float height = 1.5f;
  float lookHeight = 1.1f;
  /// Fraction of the way to the framing covered per second (exponential easing); 0 snaps.
  float followSpeed = 6;
  /// World units the view keeps above the higher fighter's feet: a fighter's height and the room
  /// the life bars take at the top of the screen.
  float headroom = 2.4f;
  /// The share of the view's width, from its left edge, the fighters stay out of (0 to 0.8):
  /// room for a panel there.
  float clearLeft = 0;
  float shakeSeconds = 0.25f;
  /// Trembles a second.
  float shakeFrequency = 30;

 private:
  void Place(const Framing& framing);
  float shakeStrength_ = 0;
  float shakeLeft_ = 0;  // seconds of tremble left
};

}  // namespace rb
