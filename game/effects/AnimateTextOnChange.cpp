/*
 * Compares the watched text with a stored copy on each fixed step and fires the animator when they
 * differ. Several changes between two steps count as one.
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
    // Taking the initial text as already seen keeps it from firing "Go".
    lastText = t->text();
  } else {
    Log::Error("AnimateTextOnChange on '" + gameObject().name() + "' has no Text to watch");
  }
  if (!GetComponent<Animator>()) {
    Log::Error("AnimateTextOnChange on '" + gameObject().name() +
               "' has no Animator to fire \"Go\" on");
  }
}

void AnimateTextOnChange::FixedUpdate() {
  if (!t || t->text() == lastText) return;
  // Stored before the animator lookup, so a change is used up even without an Animator.
  lastText = t->text();
  if (auto* animator = GetComponent<Animator>()) animator->SetTrigger("Go");
}

}  // namespace rb
