#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

namespace rb {

void Animation::Register(TypeRegistry& r) {
  r.Register<Animation>("Animation")
      .Field("wrapMode", &Animation::wrapMode)
      .Field("clips", &Animation::clips)
      .Field("clipLengths", &Animation::clipLengths);
}

void Animation::EnsureStates() {
  if (states_.size() == clips.size()) return;
  states_.clear();
  for (size_t i = 0; i < clips.size(); ++i) {
    AnimationState s;
    s.name = clips[i];
    s.length = i < clipLengths.size() && clipLengths[i] > 0 ? clipLengths[i] : 1.0f;
    states_.push_back(s);
  }
}

AnimationState* Animation::State(std::string_view clip) {
  EnsureStates();
  for (auto& s : states_) {
    if (s.name == clip) return &s;
  }
  return nullptr;
}

bool Animation::Play(std::string_view clip) {
  AnimationState* target = State(clip);
  if (!target) return false;
  for (auto& s : states_) {
    s.enabled = &s == target;
    s.weight = s.targetWeight = &s == target ? 1.0f : 0.0f;
    s.fadeSpeed = 0;
  }
  return true;
}

bool Animation::CrossFade(std::string_view clip, float fadeLength) {
  AnimationState* target = State(clip);
  if (!target) return false;
  float rate = fadeLength > 0 ? 1.0f / fadeLength : 1e9f;
  for (auto& s : states_) {
    s.targetWeight = &s == target ? 1.0f : 0.0f;
    s.fadeSpeed = rate;
    if (&s == target) s.enabled = true;
  }
  return true;
}

void Animation::Stop() {
  for (auto& s : states_) {
    s.enabled = false;
    s.weight = s.targetWeight = 0;
    s.time = 0;
  }
}

bool Animation::IsPlaying(std::string_view clip) const {
  for (auto& s : states_) {
    if (s.name == clip) return s.enabled;
  }
  return false;
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](auto& s) { return s.enabled; });
}

void Animation::Advance(float dt) {
  for (auto& s : states_) {
    if (!s.enabled) continue;
    if (s.weight != s.targetWeight) {
      float step = s.fadeSpeed * dt;
      s.weight = s.weight < s.targetWeight ? std::min(s.targetWeight, s.weight + step)
                                           : std::max(s.targetWeight, s.weight - step);
      if (s.weight <= 0 && s.targetWeight <= 0) {
        s.enabled = false;
        continue;
      }
    }
    s.time += dt * s.speed;
    WrapMode mode = s.wrapMode == WrapMode::Default ? wrapMode : s.wrapMode;
    if (s.time < s.length) continue;
    switch (mode) {
      case WrapMode::Loop:
      case WrapMode::PingPong:
        s.time = std::fmod(s.time, s.length);
        break;
      case WrapMode::ClampForever:
        s.time = s.length;
        break;
      case WrapMode::Default:
      case WrapMode::Once:
        s.time = 0;
        s.enabled = false;
        s.weight = 0;
        break;
    }
  }
}

}  // namespace rb
