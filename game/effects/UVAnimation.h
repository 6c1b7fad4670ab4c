#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

#include "engine/render/MeshRenderer.h"

namespace rb {

class TypeRegistry;

/// Steps the texture offset of its renderer's material over a grid of equal frames (a flip-book
/// sheet), row by row, while animateCrowd is on; each copy starts after a random delay.
/// Switching it off ends the animation; switching it on again restarts it.
class UVAnimation : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);
  /// Switched on again before its start delay was over: begins again with a fresh delay.
  void OnEnable() override;
  void Start() override;
  void Update() override;
  /// Ends the animation (and a start delay in progress), so switching on starts afresh.
  void OnDisable() override;

  Vector2 textureMatrix{0, 0};
  float timeBetweenFrames = 0.1f;
  float minStartDelay = 0.5f;
  float maxStartDelay = 0.5f;
  bool animate = false;
  float _xOffset = 0;
  float _yOffset = 0;
  Ref<MeshRenderer> _renderer;
  bool animateCrowd = false;

 private:
  Sequence Begin();
  Sequence Animate();
  bool beginning_ = false;  // started, but the start delay is not over yet
  bool begun_ = false;      // the start delay is over; only then may Update restart the loop
};

}  // namespace rb
