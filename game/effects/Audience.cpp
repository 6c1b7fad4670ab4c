#include "game/effects/Audience.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"

#include "engine/anim/Animation.h"
#include "engine/assets/FieldCodec.h"

namespace rb {

void Audience::Register(TypeRegistry& r) {
  r.Register<Audience>("Audience").Field("names", &Audience::names);
}

void Audience::Start() {
  for (Animation* player : gameObject().GetComponentsInChildren<Animation>(true)) {
    // The range's upper end is exclusive, so the last name is never chosen.
    const std::string& clip = names[static_cast<size_t>(Random::Range(0, 5))];
    player->wrapMode = WrapMode::Loop;
    player->CrossFade(clip);
    if (AnimationState* state = player->State(clip)) state->time = Random::Range(0.0f, 3.0f);
  }
}

}  // namespace rb
