/*
 * Moves the enabled clips on by a frame's time, fires the events passed and writes the blended
 * pose to the transforms. Advance fades each state's weight, lets Step walk its time through one
 * or more passes and notes a PoseSample; ApplyPoses blends the samples at the end. states_,
 * playback_ and clips share one index, so EnsureStates builds the first two together. Event
 * handlers run in the middle of this and may call back in, so calls that alter playback raise
 * changes_, and the loops compare it with a saved value before going on.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

#include "engine/anim/ActionCall.h"
#include "engine/assets/FieldCodec.h"

namespace rb {

void Animation::Register(TypeRegistry& r) {
  r.Register<Animation>("Animation")
      .Field("wrapMode", &Animation::wrapMode)
      .Field("playAutomatically", &Animation::playAutomatically)
      .Field("clips", &Animation::clips)
      .Action("Stop", &Animation::Stop)
      .Action("Pause", &Animation::Pause)
      .Action("Resume", &Animation::Resume);
}

void Animation::Start() {
  if (playAutomatically && !clips.empty()) Play(clips.front().name);
}

void Animation::EnsureStates() {
  // Only a different count causes a rebuild here, so clips swapped for the same number need
  // SetClips, which empties both lists first. A rebuild drops times, weights and bindings.
  if (states_.size() == clips.size()) return;
  states_.clear();
  playback_.clear();
  for (const AnimationClip& clip : clips) {
    AnimationState s;
    s.name = clip.name;
    s.length = clip.length > 0 ? clip.length : 1.0f;
    s.wrapMode = clip.wrapMode;
    states_.push_back(s);
    Playback p;
    p.bindings.resize(clip.tracks.size());
    p.unboundReported.resize(clip.tracks.size());
    p.eventReported.resize(clip.events.size());
    playback_.push_back(std::move(p));
  }
}

void Animation::SetClips(std::vector<AnimationClip> newClips) {
  clips = std::move(newClips);
  states_.clear();
  playback_.clear();
  ++changes_;
  EnsureStates();
}

const AnimationClip* Animation::Clip(std::string_view clip) const {
  for (const AnimationClip& c : clips) {
    if (c.name == clip) return &c;
  }
  return nullptr;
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
  ++changes_;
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
  ++changes_;
  // A fade of 0.25 s gives 4 per second, so a frame of 0.05 s moves a weight by 0.2. With no fade
  // length the rate is large enough for one frame of ordinary length to reach the target.
  float rate = fadeLength > 0 ? 1.0f / fadeLength : 1e9f;
  for (auto& s : states_) {
    s.targetWeight = &s == target ? 1.0f : 0.0f;
    s.fadeSpeed = rate;
    if (&s == target) s.enabled = true;
  }
  return true;
}

void Animation::Stop() {
  ++changes_;
  for (size_t i = 0; i < states_.size(); ++i) {
    states_[i].enabled = false;
    states_[i].weight = states_[i].targetWeight = 0;
    Rewind(i);
  }
}

void Animation::Rewind(size_t state) {
  states_[state].time = 0;
  playback_[state].backward = false;
  playback_[state].passStart = true;
}

void Animation::Pause() {
  ++changes_;
  paused_ = true;
}

void Animation::Resume() {
  ++changes_;
  paused_ = false;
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

WrapMode Animation::ModeOf(const AnimationState& state) const {
  WrapMode mode = state.wrapMode == WrapMode::Default ? wrapMode : state.wrapMode;
  return mode == WrapMode::Default ? WrapMode::Once : mode;
}

void Animation::Advance(float dt) {
  EnsureStates();
  if (paused_) return;
  poses_.clear();
  const unsigned changes = changes_;
  for (size_t i = 0; i < states_.size(); ++i) {
    AnimationState& s = states_[i];
    if (!s.enabled) continue;
    // Fades run on dt without the clip's speed. A clip faded to 0 is switched off without Rewind,
    // so it keeps its time for the next Play.
    if (s.weight != s.targetWeight) {
      float step = s.fadeSpeed * dt;
      s.weight = s.weight < s.targetWeight ? std::min(s.targetWeight, s.weight + step)
                                           : std::max(s.targetWeight, s.weight - step);
      if (s.weight <= 0 && s.targetWeight <= 0) {
        s.enabled = false;
        continue;
      }
    }
    const float weight = s.weight;
    switch (Step(i, dt * s.speed)) {
      case StepResult::Destroyed:
        // The player itself is gone, so no member may be read from here on.
        return;
      case StepResult::Interrupted:
        // A handler changed playback and may have rebuilt states_, which would leave `s` dangling;
        // the poses gathered so far are dropped.
        return;
      case StepResult::Finished:
        // Sampled at the full length before Rewind sets the time to 0, so the clip's end pose is
        // the one left in place.
        poses_.push_back({i, s.length, weight});
        s.enabled = false;
        s.weight = s.targetWeight = 0;
        Rewind(i);
        break;
      case StepResult::Playing:
        poses_.push_back({i, s.time, weight});
        break;
    }
    if (changes_ != changes) return;
  }
  ApplyPoses();
}

Animation::StepResult Animation::Step(size_t state, float amount) {
  AnimationState& s = states_[state];
  Playback& p = playback_[state];
  // With no length, a Loop or PingPong pass would use up none of `left` and the loop below would
  // not end.
  if (!(s.length > 0)) return StepResult::Finished;
  const WrapMode mode = ModeOf(s);
  s.time = std::clamp(s.time, 0.0f, s.length);
  float left = amount;
  // One turn per pass. With length 1, time 0.9 and amount 0.3, a Loop clip goes to 1 with 0.2
  // left, restarts at 0 and ends at 0.2; a PingPong clip turns round and ends at 0.8. A zero or
  // negative amount moves nothing.
  while (left > 0) {
    const float room = p.backward ? s.time : s.length - s.time;
    const bool passEnds = left >= room;
    const float from = s.time;
    if (passEnds) {
      s.time = p.backward ? 0.0f : s.length;
      left -= room;
    } else {
      s.time += p.backward ? -left : left;
      left = 0;
    }
    StepResult fired = FireEvents(state, from, s.time, p.passStart);
    if (fired != StepResult::Playing) return fired;
    p.passStart = false;
    if (!passEnds) break;
    switch (mode) {
      case WrapMode::Loop:
        s.time = 0;
        // The jump back to 0 makes an event at 0 due again; when the frame's time runs out exactly
        // here, it fires in the next advance.
        p.passStart = true;
        break;
      case WrapMode::PingPong:
        // The turning point belongs to the pass that ends there: its events do not fire again.
        p.backward = !p.backward;
        break;
      case WrapMode::ClampForever:
        // Time stays at the length with passStart false, so later frames start and end there and
        // fire nothing more.
        return StepResult::Playing;
      case WrapMode::Default:
      case WrapMode::Once:
        return StepResult::Finished;
    }
  }
  return StepResult::Playing;
}

Animation::StepResult Animation::FireEvents(size_t state, float from, float to, bool includeFrom) {
  const std::vector<ClipEvent>& events = clips[state].events;
  auto due = [&](float t) {
    // The start is decided before the end and the range between. Going from 0.2 to 0.5, an event
    // at 0.5 fires now, and not again in the step that starts at 0.5.
    if (t == from) return includeFrom;
    return t == to || (t > std::min(from, to) && t < std::max(from, to));
  };
  const unsigned changes = changes_;
  const size_t n = events.size();
  for (size_t k = 0; k < n; ++k) {
    // Forward passes go through the events in time order, return passes backwards.
    const size_t e = from <= to ? k : n - 1 - k;
    if (!due(events[e].time)) continue;
    StepResult result = Fire(state, e);
    if (result != StepResult::Playing) return result;
    if (changes_ != changes) return StepResult::Interrupted;
  }
  return StepResult::Playing;
}

Animation::StepResult Animation::Fire(size_t state, size_t event) {
  const ClipEvent& e = clips[state].events[event];
  ActionCall::Receivers receivers;
  ActionCall::Gather(gameObject(), e.action, e.arg, receivers);
  if (receivers.empty()) {
    if (!playback_[state].eventReported[event]) {
      playback_[state].eventReported[event] = true;
      Log::Error(fmt::format(
          "Animation on '{}': clip '{}' has an event at {} s for '{}', an action that no "
          "behaviour of the object has with that argument",
          gameObject().name(), clips[state].name, e.time, e.action));
    }
    return StepResult::Playing;
  }
  Ref<Animation> self(this);
  // Copied: a handler may replace the clips.
  const ClipEvent call = e;
  for (auto& [receiver, action] : receivers) {
    // A receiver destroyed by an earlier handler is skipped. The others are still called after one
    // that stops or plays clips, since FireEvents looks at changes_ only once this event is done.
    if (Behaviour* b = receiver.get()) ActionCall::Call(*b, *action, call.arg);
    if (!self) return StepResult::Destroyed;
  }
  return StepResult::Playing;
}

Transform* Animation::Bind(size_t state, size_t track) {
  Playback& p = playback_[state];
  // The reference is empty once the transform is destroyed, and the path is then looked up again.
  // A failed lookup is retried on the next pose but logged once.
  if (Transform* bound = p.bindings[track].get()) return bound;
  const std::string& path = clips[state].tracks[track].path;
  Transform* found = path.empty() ? &transform() : transform().Find(path);
  if (!found) {
    if (!p.unboundReported[track]) {
      p.unboundReported[track] = true;
      Log::Error(fmt::format("Animation on '{}': clip '{}' animates '{}', which is not below it",
                             gameObject().name(), clips[state].name, path));
    }
    return nullptr;
  }
  p.bindings[track] = found;
  return found;
}

void Animation::ApplyPoses() {
  blends_.clear();
  for (const PoseSample& pose : poses_) {
    if (pose.weight <= 0) continue;
    const AnimationClip& clip = clips[pose.state];
    for (size_t j = 0; j < clip.tracks.size(); ++j) {
      const TransformTrack& track = clip.tracks[j];
      Transform* target = Bind(pose.state, j);
      if (!target) continue;
      auto it = std::find_if(blends_.begin(), blends_.end(), [&](const Blend& b) {
        return b.target == target && b.property == track.property;
      });
      if (it == blends_.end()) {
        blends_.push_back({target, track.property, Vector3(0), Quaternion(0, 0, 0, 0), 0});
        it = blends_.end() - 1;
      }
      // Position x of 0 at weight 0.75 and 4 at weight 0.25 sum to 1 over a weight of 1. A clip
      // alone at weight 0.5 gives 2 over 0.5, its full 4.
      it->weight += pose.weight;
      if (track.property == TrackProperty::LocalRotation) {
        Quaternion q = track.SampleRotation(pose.time);
        if (glm::dot(it->rotation, q) < 0) q = -q;  // the same rotation on the near side
        it->rotation += q * pose.weight;
      } else {
        it->vector += track.SampleVector(pose.time) * pose.weight;
      }
    }
  }
  for (const Blend& b : blends_) {
    switch (b.property) {
      case TrackProperty::LocalPosition:
        b.target->SetLocalPosition(b.vector / b.weight);
        break;
      case TrackProperty::LocalRotation:
        b.target->SetLocalRotation(b.rotation);
        break;
      case TrackProperty::LocalScale:
        b.target->SetLocalScale(b.vector / b.weight);
        break;
    }
  }
}

}  // namespace rb
