/*
 * Compares the text on its object with the last value seen at each FixedUpdate and fires the
 * animator's trigger on a difference. Start has to find the text first; until then the check
 * returns at once.
 */
#include "game/effects/AnimateTextOnChange.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include "engine/anim/Animator.h"
#include "engine/assets/FieldCodec.h"

namespace rb {

void AnimateTextOnChange::Register(TypeRegistry& r) {
  r.Register<AnimateTextOnChange>("AnimateTextOnChange")
      .Field("lastText", &AnimateTextOnChange::lastText);
}

void AnimateTextOnChange::Start() {
  t = GetComponent<Text>();
  if (t) {
    // Taken as the baseline, so the initial text does not fire.
    lastText = t->text();
  } else {
    Log::Error("effects", "AnimateTextOnChange on '{}' has no Text to watch", gameObject().name());
  }
  if (!GetComponent<Animator>()) {
    Log::Error("effects", "AnimateTextOnChange on '{}' has no Animator to fire \"Go\" on",
               gameObject().name());
  }
}

void AnimateTextOnChange::FixedUpdate() {
  // Several changes between two checks fire once.
  if (!t || t->text() == lastText) return;
  lastText = t->text();
  if (auto* animator = GetComponent<Animator>()) animator->SetTrigger("Go");
}

}  // namespace rb
