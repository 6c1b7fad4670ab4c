/*
 * Plays a flip-book by moving a material's texture offset from a coroutine. Start runs Begin,
 * which waits, works out the frame size and hands over to Animate. From then on Update restarts
 * Animate whenever it has ended and animateCrowd is on. The animate flag marks a loop as running,
 * which keeps Update from starting a second one.
 */
#include "game/effects/UVAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

namespace rb {

void UVAnimation::Register(TypeRegistry& r) {
  r.Register<UVAnimation>("UVAnimation")
      .Field("textureMatrix", &UVAnimation::textureMatrix)
      .Field("timeBetweenFrames", &UVAnimation::timeBetweenFrames)
      .Field("minStartDelay", &UVAnimation::minStartDelay)
      .Field("maxStartDelay", &UVAnimation::maxStartDelay)
      .Field("animate", &UVAnimation::animate)
      .Field("animateCrowd", &UVAnimation::animateCrowd);
}

void UVAnimation::OnEnable() {
  // False on the first activation, when Start has not run yet, so Begin is not started twice.
  if (beginning_) StartCoroutine(Begin());
}

void UVAnimation::Start() {
  beginning_ = true;
  StartCoroutine(Begin());
}

void UVAnimation::OnDisable() {
  StopAllCoroutines();
  // Cleared because the stopped loop can no longer do it; Update then sees that a restart is due
  // once the object is enabled again.
  animate = false;
}

Sequence UVAnimation::Begin() {
  _renderer = GetComponent<MeshRenderer>();
  co_await seconds(Random::Range(minStartDelay, maxStartDelay));
  animate = true;
  _xOffset = 1.0f / textureMatrix.x;
  _yOffset = 1.0f / textureMatrix.y;
  beginning_ = false;
  begun_ = true;
  StartCoroutine(Animate());
}

void UVAnimation::Update() {
  if (begun_ && !animate && animateCrowd) {
    StartCoroutine(Animate());
    animate = true;
  }
}

Sequence UVAnimation::Animate() {
  // On the first run this wait comes on top of the one in Begin: with both delays at 0.5 s, the
  // frames start after about 1 s.
  co_await seconds(Random::Range(minStartDelay, maxStartDelay));
  if (textureMatrix.x < 1 || textureMatrix.y < 1) {
    // A grid without rows or columns would spin without ever waiting; stop instead.
    Log::Error("effects", "UVAnimation on '{}' needs a textureMatrix of at least 1 x 1",
               gameObject().name());
    // animate stays true here, so Update does not restart the loop and log the error again on
    // every frame.
    co_return;
  }
  while (true) {
    // Tested once per pass over the sheet, so switching animateCrowd off lets the current pass
    // finish: up to 0.8 s for 4 x 2 frames at 0.1 s.
    if (!_renderer || !animateCrowd) {
      animate = false;
      co_return;
    }
    float x = 0, y = 0;
    for (int i = 0; i < textureMatrix.y; ++i) {
      for (int j = 0; j < textureMatrix.x; ++j) {
        // Checked again for each frame, since the renderer may have gone during the wait. On a 4 x
        // 2 sheet x runs 0, 0.25, 0.5, 0.75 and wraps to 0, while y goes 0, -0.5 and wraps.
        if (_renderer) _renderer->material().textureOffset = Vector2(x, y);
        co_await seconds(timeBetweenFrames);
        x += _xOffset;
        if (x >= 1) x = 0;
      }
      y -= _yOffset;
      if (y <= -1) y = 0;
    }
  }
}

}  // namespace rb
