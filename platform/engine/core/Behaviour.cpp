/*
 * Keeps a component's enabled flag and forwards its coroutines, delayed calls and unused frame
 * hooks to the world of its object. Coroutines and delayed calls go to that world's scheduler,
 * which is given this behaviour as their owner.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/World.h"

namespace rb {

void Behaviour::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  GameObject& go = gameObject();
  // Before the object's lifecycle starts, or while it is inactive in the hierarchy, only the flag
  // changes and the world is not told.
  if (!go.lifecycleStarted_ || !go.activeInHierarchy()) return;
  if (value) {
    go.world().ActivateBehaviour(*this);
  } else {
    go.world().DeactivateBehaviour(*this);
  }
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

SequenceId Behaviour::StartCoroutine(Sequence sequence) {
  // Nothing is scheduled on an inactive object; the caller gets 0 instead of a sequence id.
  if (!gameObject().activeInHierarchy()) {
    Log::Error("A sequence cannot start on '" + gameObject().name() + "': the object is inactive");
    return 0;
  }
  return gameObject().world().scheduler().Start(*this, std::move(sequence));
}

void Behaviour::StopCoroutine(SequenceId id) { gameObject().world().scheduler().Stop(id); }

void Behaviour::StopAllCoroutines() { gameObject().world().scheduler().StopAll(*this); }

void Behaviour::Invoke(const std::string& method, float delay) {
  gameObject().world().scheduler().Invoke(*this, method, delay);
}

void Behaviour::FixedUpdate() { gameObject().world().DropHook(*this, World::kFixedUpdate); }
void Behaviour::Update() { gameObject().world().DropHook(*this, World::kUpdate); }
void Behaviour::LateUpdate() { gameObject().world().DropHook(*this, World::kLateUpdate); }

void Behaviour::CancelInvoke() { gameObject().world().scheduler().CancelInvokes(*this); }

}  // namespace rb
