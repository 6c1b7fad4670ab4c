/*
 * Keeps named parameters and lets the chosen controller act on them. Evaluate notices a changed
 * `controller` and has TakeUp load it: a controller with layers gets an AnimatorGraph, which
 * Evaluate then updates; one without layers hands its clips to the object's Animation, where a
 * trigger with a clip's name cross-fades to that clip. graph_ being set means the first case,
 * asset_ alone the second, and with neither there is nothing to run.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorGraph.h"
#include "engine/assets/AssetCache.h"
#include "engine/assets/FieldCodec.h"

namespace rb {
namespace {

template <class Map, class T>
T Lookup(const Map& map, std::string_view name, T fallback) {
  auto it = map.find(name);
  return it == map.end() ? fallback : it->second;
}

// Critically damped spring toward `target` reaching it in about `smoothTime`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  // Approximates exp(-x). From 0 at rest toward 1, with smoothTime 0.2 and dt 0.1, x is 1 and `e`
  // about 0.37, so the result is about 0.26 and the velocity about 3.7 for the next call.
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float result = target + (change + temp) * e;
  // Never overshoot the target.
  if ((target - current > 0) == (result > target)) {
    result = target;
    velocity = 0;
  }
  return result;
}

}  // namespace

void Animator::Register(TypeRegistry& r) {
  r.Register<Animator>("Animator")
      .Field("controller", &Animator::controller)
      .Field("applyRootMotion", &Animator::applyRootMotion)
      .Field("speed", &Animator::speed)
      .Property("currentState", [](Animator& a) { return a.CurrentState(); });
}

void Animator::SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }

void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
  float current = GetFloat(name);
  // The spring's velocity is kept per parameter between calls. One call usually covers part of the
  // way, so the caller repeats it each frame to approach `value`.
  auto& damp = damping_[std::string(name)];
  floats_[std::string(name)] = SmoothDamp(current, value, damp.velocity, dampTime, deltaTime);
}

float Animator::GetFloat(std::string_view name) const { return Lookup(floats_, name, 0.0f); }
void Animator::SetInteger(std::string_view name, int value) { ints_[std::string(name)] = value; }
int Animator::GetInteger(std::string_view name) const { return Lookup(ints_, name, 0); }
void Animator::SetBool(std::string_view name, bool value) { bools_[std::string(name)] = value; }
bool Animator::GetBool(std::string_view name) const { return Lookup(bools_, name, false); }

void Animator::SetTrigger(std::string_view name) {
  triggers_[std::string(name)] = true;
  // Counts every set, even of a trigger already set; ConsumeTrigger and ResetTrigger clear the
  // flag but leave the count.
  ++triggerCounts_[std::string(name)];
}

void Animator::ResetTrigger(std::string_view name) { triggers_[std::string(name)] = false; }
bool Animator::IsTriggerSet(std::string_view name) const { return Lookup(triggers_, name, false); }

bool Animator::ConsumeTrigger(std::string_view name) {
  auto it = triggers_.find(name);
  if (it == triggers_.end() || !it->second) return false;
  it->second = false;
  return true;
}

int Animator::TriggerCount(std::string_view name) const { return Lookup(triggerCounts_, name, 0); }

Animator::Animator() = default;
Animator::~Animator() = default;

const std::string& Animator::CurrentState(int layer) const {
  static const std::string kNone;
  // asset_ can be read once graph_ is known to be set, as TakeUp assigns it first and Evaluate
  // resets both together.
  if (!graph_ || layer < 0 || static_cast<size_t>(layer) >= asset_->layers().size()) return kNone;
  return graph_->CurrentState(layer);
}

void Animator::Evaluate(float deltaTime) {
  if (controller != installed_) {
    // Recorded before loading, so a controller that fails is tried and logged once rather than
    // every frame.
    installed_ = controller;
    asset_.reset();
    graph_.reset();
    if (!controller.empty()) TakeUp();
  }
  if (graph_) {
    graph_->Update(deltaTime * speed);
    return;
  }
  if (!asset_) return;
  auto* animation = GetComponent<Animation>();
  if (!animation) return;
  for (const AnimationClip& clip : asset_->clips()) {
    // Triggers are consumed in clip order, so of two set in the same frame the later clip is the
    // one that fades in.
    if (ConsumeTrigger(clip.name)) animation->CrossFade(clip.name, asset_->crossFade());
  }
}

void Animator::TakeUp() {
  std::string error;
  std::shared_ptr<AnimatorController> asset =
      AssetCache::Current().Get<AnimatorController>(controller, error);
  if (asset && asset->HasLayers()) {
    asset_ = asset;
    for (const AnimatorParameter& p : asset->parameters()) {
      switch (p.type) {
        case AnimatorParameterType::Float:
          // Defaults fill only the gaps: a value set before the controller was taken up, or left
          // from an earlier controller, is kept.
          if (!floats_.contains(p.name)) floats_[p.name] = p.defaultValue;
          break;
        case AnimatorParameterType::Int:
          if (!ints_.contains(p.name)) ints_[p.name] = static_cast<int>(p.defaultValue);
          break;
        case AnimatorParameterType::Bool:
          if (!bools_.contains(p.name)) bools_[p.name] = p.defaultValue != 0;
          break;
        case AnimatorParameterType::Trigger:
          if (!triggers_.contains(p.name)) triggers_[p.name] = false;
          break;
      }
    }
    graph_ = std::make_unique<AnimatorGraph>(*this, asset);
    return;
  }
  auto* animation = GetComponent<Animation>();
  if (!asset || !animation) {
    Log::Error("anim", "Animator on '{}': {}", gameObject().name(),
               asset ? "no Animation on the object to play the controller's clips" : error);
    return;
  }
  asset_ = asset;
  // The clips go in first, as Play looks the name up among them.
  animation->SetClips(asset_->clips());
  animation->Play(asset_->clips().front().name);
}

}  // namespace rb
