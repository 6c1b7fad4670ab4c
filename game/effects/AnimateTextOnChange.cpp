#include "AnimateTextOnChange.h"

#include "anim/Animator.h"
#include "assets/TypeRegistry.h"
#include "core/GameObject.h"
#include "core/Log.h"

namespace rb {

void AnimateTextOnChange::Register(TypeRegistry& r) {
  r.Register<AnimateTextOnChange>("AnimateTextOnChange")
      .Field("lastText", &AnimateTextOnChange::lastText);
}

void AnimateTextOnChange::Start() {
  t = GetComponent<Text>();
  if (t) {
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
  lastText = t->text();
  if (auto* animator = GetComponent<Animator>()) animator->SetTrigger("Go");
}

}  // namespace rb
