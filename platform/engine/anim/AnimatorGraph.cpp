/*
 * Runs a layered AnimatorController on one object. Bind matches the controller's clip names to
 * clips and their tracks to bones; each Update then advances every layer's state, starts or
 * continues a cross-fade, samples the weighted clips into the layer's pose and fires events. After
 * that the layers are blended over the rest pose, written to the bones, and the root bone's
 * horizontal travel is turned into motion of the object. State time is normalized and keeps
 * counting across loops, which is what exit times, events and root travel use to detect laps. An
 * event's action may destroy the Animator, so a false result from Update means the graph must not
 * be touched again.
 */
#include "engine/anim/AnimatorGraph.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/BlendTree.h"
#include "engine/physics/CharacterController.h"

namespace rb {
namespace {

// The result is used as a divisor, so it is kept above zero. An unbound clip counts as one second,
// which lets its state still advance and reach its exit time.
float LengthOf(const AnimationClip* clip) { return clip ? std::max(clip->length, 1e-4f) : 1.0f; }

// The vector holds w last, whereas the quaternion constructor in ApplyPose takes it first.
glm::vec4 AsVec4(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }

}  // namespace

// Holds the animator by reference and shares the controller, which keeps the event pointers in
// eventsByClip_ valid. Binding here puts each layer in its default state.
AnimatorGraph::AnimatorGraph(Animator& animator,
                             std::shared_ptr<const AnimatorController> controller)
    : animator_(animator), controller_(std::move(controller)) {
  Bind();
}

AnimatorGraph::~AnimatorGraph() = default;

// The bindings hold pointers into the Animation's clip list, so another component, another buffer
// or another size calls for a new bind. A clip edited in place changes none of these and is not
// noticed.
bool AnimatorGraph::ClipsUnchanged() const {
  const Animation* animation = animator_.GetComponent<Animation>();
  if (animation != animation_.get()) return false;
  return !animation ||
         (animation->clips.data() == clipsData_ && animation->clips.size() == clipsSize_);
}

// Builds the tables that let Update work with indices instead of names and paths. It also runs
// again when the clips change; bones and bindings are then rebuilt while the running states and
// their times stay.
void AnimatorGraph::Bind() {
  const AnimatorController& c = *controller_;
  Animation* animation = animator_.GetComponent<Animation>();
  animation_ = animation;
  clipsData_ = animation ? animation->clips.data() : nullptr;
  clipsSize_ = animation ? animation->clips.size() : 0;
  Transform& self = animator_.transform();
  // One binding per clip name in the same order, so a motion's clip index leads straight to its
  // binding.
  bindings_.assign(c.clipNames().size(), Binding{});
  bones_.clear();
  bonePaths_.clear();
  rootBone_ = -1;
  // The later resize keeps existing lists, so without this a second bind would add each event
  // again and fire it twice.
  for (auto& list : eventsByClip_) list.clear();
  for (size_t i = 0; i < c.clipNames().size(); ++i) {
    const std::string& name = c.clipNames()[i];
    // The object's Animation is asked first; the controller's own clips are only the fallback, and
    // among those of the same name the last one wins.
    const AnimationClip* clip = animation ? animation->Clip(name) : nullptr;
    if (!clip) {
      for (const AnimationClip& own : c.clips()) {
        if (own.name == name) clip = &own;
      }
    }
    Binding& b = bindings_[i];
    b.clip = clip;
    if (!clip) {
      Log::Error("anim",
                 "Animator on '{}': controller '{}' plays clip '{}', which neither the "
                 "object's Animation nor the controller has",
                 animator_.gameObject().name(), c.name(), name);
      continue;
    }
    // -1 marks a track without a bone; Sample skips it, so one unresolved path does not stop the
    // rest of the clip.
    b.bones.assign(clip->tracks.size(), -1);
    for (size_t k = 0; k < clip->tracks.size(); ++k) {
      const std::string& path = clip->tracks[k].path;
      // Tracks with the same path share one bone index across all clips. Position and rotation
      // tracks of "hip" followed by one of "hip/leg" get 0, 0, 1. bonePaths_ and bones_ grow
      // together and must keep the same order.
      auto it = std::find(bonePaths_.begin(), bonePaths_.end(), path);
      if (it == bonePaths_.end()) {
        Transform* bone = path.empty() ? &self : self.Find(path);
        if (!bone) {
          Log::Error("anim",
                     "Animator on '{}': clip '{}' moves '{}', which is not under the object",
                     animator_.gameObject().name(), name, path);
          continue;
        }
        bonePaths_.push_back(path);
        bones_.emplace_back(bone);
        // The push may have moved the list's storage, so the iterator is taken anew.
        it = bonePaths_.end() - 1;
      }
      b.bones[k] = static_cast<int>(it - bonePaths_.begin());
    }
  }
  // The root: the bone named like the controller's root bone, nearest the object.
  for (size_t i = 0; i < bonePaths_.size(); ++i) {
    const std::string& path = bonePaths_[i];
    const size_t slash = path.rfind('/');
    const std::string_view last = slash == std::string::npos
                                      ? std::string_view(path)
                                      : std::string_view(path).substr(slash + 1);
    // Nearness is judged by the length of the path in characters: "root" with 4 is preferred to
    // "rig/root" with 8.
    if (last == c.rootBone() &&
        (rootBone_ < 0 || path.size() < bonePaths_[static_cast<size_t>(rootBone_)].size())) {
      rootBone_ = static_cast<int>(i);
    }
  }
  // Notes which track of each clip moves the root, so RootTravel need not search for it. It stays
  // negative for clips that do not move the root.
  for (Binding& b : bindings_) {
    if (!b.clip || rootBone_ < 0) continue;
    for (size_t k = 0; k < b.bones.size(); ++k) {
      if (b.bones[k] == rootBone_ && b.clip->tracks[k].property == TrackProperty::LocalPosition) {
        b.rootTrack = static_cast<int>(k);
      }
    }
  }
  // The rest pose is whatever the bones hold at the moment of binding. Its weights of 1 mark it as
  // complete.
  rest_.resize(bones_.size());
  for (size_t i = 0; i < bones_.size(); ++i) {
    const Transform& t = *bones_[i];
    rest_[i] = {t.localPosition(), AsVec4(t.localRotation()), t.localScale(), 1, 1, 1};
  }
  // The weight lists are sized for the largest state of all layers, so entering another state or
  // swapping the current and next slots never needs a resize.
  size_t maxMotions = 1;
  layers_.resize(c.layers().size());
  for (size_t l = 0; l < c.layers().size(); ++l) {
    const AnimatorLayer& layer = c.layers()[l];
    LayerRun& run = layers_[l];
    for (const AnimatorState& s : layer.states) maxMotions = std::max(maxMotions, s.motions.size());
    run.pose.resize(bones_.size());
    run.masked.assign(bones_.size(), layer.mask.empty() ? 1 : 0);
    for (size_t i = 0; i < bones_.size() && !layer.mask.empty(); ++i) {
      // A bone is in the mask when it or a bone above it is named there.
      std::string_view rest = bonePaths_[i];
      // Walks the path from the top down and stops at the first named part. With "arm" in the
      // mask, "spine/arm/hand" fails at "spine" and matches at "arm". The object itself has an
      // empty path and is never inside a mask that names bones.
      while (!rest.empty() && !run.masked[i]) {
        const size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        run.masked[i] = std::find(layer.mask.begin(), layer.mask.end(), part) != layer.mask.end();
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
      }
    }
  }
  // A loop of its own, because the largest motion count is known only after all layers have been
  // seen.
  for (size_t l = 0; l < layers_.size(); ++l) {
    layers_[l].current.weights.resize(maxMotions);
    layers_[l].next.weights.resize(maxMotions);
    // A first bind starts each layer in its default state; a new bind keeps the states.
    if (layers_[l].current.state < 0) Enter(layers_[l].current, c.layers()[l].defaultState);
  }
  final_.resize(bones_.size());
  eventsByClip_.resize(c.clipNames().size());
  for (const AnimatorEvent& e : c.events()) {
    eventsByClip_[static_cast<size_t>(e.clip)].push_back(&e);
  }
  receivers_.reserve(8);
}

// Restarts the slot at time 0. The flag marks the first step, in which an event or exit time at
// the very start still counts. Weights are left alone, so the caller must see to them.
void AnimatorGraph::Enter(Playing& playing, int state) {
  playing.state = state;
  playing.time = 0;
  playing.previous = 0;
  playing.entered = true;
}

// Fills one weight per motion from the current parameter values. Entries beyond the state's own
// motions are left over from other states and must not be read. The arrays of 64 rely on the
// reader's limit on children.
void AnimatorGraph::ComputeWeights(const AnimatorState& state, std::vector<float>& weights) const {
  const auto& params = controller_->parameters();
  const size_t n = state.motions.size();
  auto value = [&](int p) {
    return p < 0 ? 0.0f : animator_.GetFloat(params[static_cast<size_t>(p)].name);
  };
  switch (state.blend) {
    case BlendType::Clip:
      weights[0] = 1;
      return;
    case BlendType::Blend1D: {
      float thresholds[64];
      for (size_t i = 0; i < n; ++i) thresholds[i] = state.motions[i].threshold;
      BlendTree::Weights1D(std::span<const float>(thresholds, n), value(state.parameterX),
                           std::span<float>(weights.data(), n));
      return;
    }
    case BlendType::Blend2D: {
      Vector2 positions[64];
      for (size_t i = 0; i < n; ++i) positions[i] = state.motions[i].position;
      BlendTree::Weights2D(std::span<const Vector2>(positions, n),
                           Vector2(value(state.parameterX), value(state.parameterY)),
                           std::span<float>(weights.data(), n));
      return;
    }
  }
}

// Seconds one round of the state takes at the present blend. A walk of 1 s and a run of 0.6 s at
// half weight each give 0.8 s; since both clips are sampled at the same normalized time, they stay
// in step. A motion speed of zero or less counts as 0.001.
float AnimatorGraph::StateLength(const AnimatorState& state,
                                 const std::vector<float>& weights) const {
  float length = 0;
  for (size_t m = 0; m < state.motions.size(); ++m) {
    const AnimatorMotion& motion = state.motions[m];
    length += weights[m] * LengthOf(bindings_[static_cast<size_t>(motion.clip)].clip) /
              std::max(motion.speed, 1e-3f);
  }
  return std::max(length, 1e-4f);
}

// Weights are refreshed first because the length depends on them. A step of 0.1 s in a state of
// 0.8 s adds 0.125. The time is not wrapped, and a negative state speed holds it still.
void AnimatorGraph::Advance(const AnimatorLayer& layer, Playing& playing, float dt) {
  const AnimatorState& state = layer.states[static_cast<size_t>(playing.state)];
  ComputeWeights(state, playing.weights);
  playing.previous = playing.time;
  playing.time += dt * std::max(state.speed, 0.0f) / StateLength(state, playing.weights);
}

// Tests one transition without changing anything; triggers are only looked at here and are spent
// by TakeTransitions once a transition is chosen.
bool AnimatorGraph::Holds(const AnimatorTransition& t, const AnimatorLayer& layer,
                          const Playing& current) const {
  if (t.from >= 0 && t.from != current.state) return false;
  // An any-state transition into the state already playing is ignored, or it would restart that
  // state for as long as its conditions held. A transition that names the state as its own source
  // is still allowed.
  if (t.from < 0 && t.to == current.state) return false;
  if (t.hasExitTime) {
    const bool loop = layer.states[static_cast<size_t>(current.state)].loop;
    const float e = t.exitTime;
    // A looping state with an exit time below 1 passes it once per lap. At 0.9, a step from 1.85
    // to 1.95 lifts the floor from 0 to 1 and counts; the next step to 2.0 does not. If the
    // conditions fail at that moment, the next lap is awaited. The entered flag covers an exit
    // time of 0 on the first step. In other cases the exit time stays reached once it has been
    // passed.
    const bool reached = loop && e < 1
                             ? std::floor(current.time - e) > std::floor(current.previous - e) ||
                                   (current.entered && current.time >= e)
                             : current.time >= e;
    if (!reached) return false;
  }
  const auto& params = controller_->parameters();
  for (const AnimatorCondition& c : t.conditions) {
    const AnimatorParameter& p = params[static_cast<size_t>(c.parameter)];
    bool ok = false;
    switch (p.type) {
      case AnimatorParameterType::Bool:
      case AnimatorParameterType::Trigger: {
        const bool on = p.type == AnimatorParameterType::Bool ? animator_.GetBool(p.name)
                                                              : animator_.IsTriggerSet(p.name);
        // If wants the flag set, IfNot wants it clear: the two sides are equal in exactly those
        // cases.
        ok = (c.mode == ConditionMode::If) == on;
        break;
      }
      case AnimatorParameterType::Float:
      case AnimatorParameterType::Int: {
        // Ints are compared as floats, which is exact up to 2^24. Equals and NotEqual use no
        // tolerance, so on a smoothed float they match only the precise value.
        const float v = p.type == AnimatorParameterType::Float
                            ? animator_.GetFloat(p.name)
                            : static_cast<float>(animator_.GetInteger(p.name));
        ok = c.mode == ConditionMode::Greater  ? v > c.threshold
             : c.mode == ConditionMode::Less   ? v < c.threshold
             : c.mode == ConditionMode::Equals ? v == c.threshold
                                               : v != c.threshold;
        break;
      }
    }
    if (!ok) return false;
  }
  return true;
}

// Called only while no fade is running, so a cross-fade always completes before another transition
// of the layer is considered.
void AnimatorGraph::TakeTransitions(size_t layerIndex) {
  const AnimatorLayer& layer = controller_->layers()[layerIndex];
  LayerRun& run = layers_[layerIndex];
  // Any-state transitions are looked at first, then the current state's, in file order.
  const AnimatorTransition* taken = nullptr;
  for (int pass = 0; pass < 2 && !taken; ++pass) {
    for (const AnimatorTransition& t : layer.transitions) {
      if ((pass == 0) != (t.from < 0)) continue;
      if (Holds(t, layer, run.current)) {
        taken = &t;
        break;
      }
    }
  }
  if (!taken) return;
  // Only the triggers of the chosen transition are spent; others stay set for a later update.
  // Layers run in order, so a trigger spent here is no longer set for the layers after this one.
  for (const AnimatorCondition& c : taken->conditions) {
    const AnimatorParameter& p = controller_->parameters()[static_cast<size_t>(c.parameter)];
    if (p.type == AnimatorParameterType::Trigger) animator_.ConsumeTrigger(p.name);
  }
  Enter(run.next, taken->to);
  // The next slot is not advanced until the following update, but the sampling and events of this
  // one already read its weights.
  ComputeWeights(layer.states[static_cast<size_t>(taken->to)], run.next.weights);
  run.fade = 0;
  run.duration = taken->duration;
  run.fading = true;
  // For a cut the new state becomes current at once, and the rest of this update samples it at
  // time 0.
  if (run.duration <= 0) {
    std::swap(run.current, run.next);
    run.fading = false;
  }
}

float AnimatorGraph::ClipTime(const AnimatorState& state, size_t motion, float normalized) const {
  const float length = LengthOf(bindings_[static_cast<size_t>(state.motions[motion].clip)].clip);
  const float n =
      state.loop ? normalized - std::floor(normalized) : std::clamp(normalized, 0.0f, 1.0f);
  return n * length;
}

// Adds the state's clips to the layer's pose and does not clear it, so Update can call it for both
// sides of a fade with shares that sum to 1.
void AnimatorGraph::Sample(const AnimatorState& state, const Playing& playing, float weight,
                           LayerRun& run) const {
  for (size_t m = 0; m < state.motions.size(); ++m) {
    const float w = weight * playing.weights[m];
    const Binding& b = bindings_[static_cast<size_t>(state.motions[m].clip)];
    if (w <= 0 || !b.clip) continue;
    const float t = ClipTime(state, m, playing.time);
    for (size_t k = 0; k < b.bones.size(); ++k) {
      // A bone outside the layer's mask is never seen: it is not worked out either.
      if (b.bones[k] < 0 || !run.masked[static_cast<size_t>(b.bones[k])]) continue;
      const TransformTrack& track = b.clip->tracks[k];
      if (track.keys.empty()) continue;
      Pose& p = run.pose[static_cast<size_t>(b.bones[k])];
      // Each property sums its own weight, since a clip may move a bone's rotation but not its
      // position. What is short of 1 is later filled from the rest pose.
      switch (track.property) {
        case TrackProperty::LocalPosition:
          p.position += w * track.SampleVector(t);
          p.positionWeight += w;
          break;
        case TrackProperty::LocalScale:
          p.scale += w * track.SampleVector(t);
          p.scaleWeight += w;
          break;
        case TrackProperty::LocalRotation: {
          glm::vec4 q = AsVec4(track.SampleRotation(t));
          // Keep the sum in one hemisphere so opposite signs of one rotation do not cancel.
          if (glm::dot(q, p.rotation) < 0) q = -q;
          p.rotation += w * q;
          p.rotationWeight += w;
          break;
        }
      }
    }
  }
}

// Distance the root's tracks cover in this step, weighted over the clips and measured in the space
// of the root's parent.
Vector3 AnimatorGraph::RootTravel(const AnimatorState& state, const Playing& playing) const {
  Vector3 travel(0);
  for (size_t m = 0; m < state.motions.size(); ++m) {
    const Binding& b = bindings_[static_cast<size_t>(state.motions[m].clip)];
    if (b.rootTrack < 0 || playing.weights[m] <= 0) continue;
    const TransformTrack& track = b.clip->tracks[static_cast<size_t>(b.rootTrack)];
    if (track.keys.empty()) continue;
    auto at = [&](float n) { return track.SampleVector(ClipTime(state, m, n)); };
    Vector3 d = at(playing.time) - at(playing.previous);
    if (state.loop) {
      // Each lap wrapped adds the clip's full travel. For a clip that moves evenly by 2, a step
      // from 0.9 to 1.1 samples 0.2 - 1.8 = -1.6, and the one lap brings it to 0.4.
      const float laps = std::floor(playing.time) - std::floor(playing.previous);
      d += laps * (track.SampleVector(LengthOf(b.clip)) - track.SampleVector(0));
    }
    travel += playing.weights[m] * d;
  }
  return travel;
}

// Only the clip with the largest weight fires events, so blended clips with similar events do not
// double them; on a tie the earlier motion wins. Returns false once an action has destroyed the
// animator, and with it possibly this graph: callers must then return without touching a member.
bool AnimatorGraph::FireEvents(const AnimatorState& state, const Playing& playing) {
  size_t top = 0;
  for (size_t m = 1; m < state.motions.size(); ++m) {
    if (playing.weights[m] > playing.weights[top]) top = m;
  }
  const size_t clip = static_cast<size_t>(state.motions[top].clip);
  if (eventsByClip_[clip].empty()) return true;
  const float length = LengthOf(bindings_[clip].clip);
  // At a state's first step an event at its very start is still due.
  const float from = playing.entered ? playing.previous - 1e-6f : playing.previous;
  // The step excludes its start and includes its end, so an event on the border of two steps fires
  // once.
  const float to = playing.time;
  Ref<Behaviour> self(&animator_);
  for (const AnimatorEvent* e : eventsByClip_[clip]) {
    const float f = e->time / length;
    int passes = 0;
    if (state.loop) {
      // Counts how often the event's point was passed. At 0.5, a step from 0.4 to 2.6 gives 2 -
      // (-1) = 3 passes: 0.5, 1.5 and 2.5.
      passes = static_cast<int>(std::floor(to - f) - std::floor(from - f));
    } else {
      // Without a loop an event fires at most once, and one placed beyond the clip's end not at
      // all.
      passes = f <= 1 && from < f && f <= to ? 1 : 0;
    }
    for (int i = 0; i < passes; ++i) {
      // Receivers are gathered anew for each pass, as the action before may have added or removed
      // behaviours.
      ActionCall::Gather(animator_.gameObject(), e->action, e->arg, receivers_);
      if (receivers_.empty()) break;
      for (auto& [receiver, action] : receivers_) {
        // An earlier receiver's action may have destroyed this one, and the animator is checked
        // straight after each call, before the loop reads the list again.
        if (Behaviour* r = receiver.get()) ActionCall::Call(*r, *action, e->arg);
        if (!self) return false;
      }
    }
  }
  return true;
}

// Runs one frame. A false result comes from FireEvents and leaves the pose and the root motion of
// this frame unapplied.
bool AnimatorGraph::Update(float dt) {
  const AnimatorController& c = *controller_;
  // Clips handed to the Animation since (a model built on the object) are bound afresh.
  if (!ClipsUnchanged()) Bind();
  Vector3 travel(0);
  for (size_t l = 0; l < layers_.size(); ++l) {
    const AnimatorLayer& layer = c.layers()[l];
    LayerRun& run = layers_[l];
    // Time moves before transitions are tested, so exit times are compared with the step just
    // made.
    Advance(layer, run.current, dt);
    if (run.fading) {
      Advance(layer, run.next, dt);
      // A fade of 0.25 s gains 0.2 per step of 0.05 s. It starts at 0 in the update that took the
      // transition and first grows in the next one.
      run.fade += run.duration > 0 ? dt / run.duration : 1;
    } else {
      TakeTransitions(l);
    }
    const float f = run.fading ? std::min(run.fade, 1.0f) : 0.0f;
    const AnimatorState& current = layer.states[static_cast<size_t>(run.current.state)];
    // Only the base layer contributes root travel; the layers above it change the pose alone.
    if (l == 0) {
      travel += (1 - f) * RootTravel(current, run.current);
      if (run.fading) {
        travel += f * RootTravel(layer.states[static_cast<size_t>(run.next.state)], run.next);
      }
    }
    // Sample adds to what is there, so the previous frame's sums have to go first.
    std::fill(run.pose.begin(), run.pose.end(), Pose{});
    Sample(current, run.current, 1 - f, run);
    if (run.fading) Sample(layer.states[static_cast<size_t>(run.next.state)], run.next, f, run);
    if (!FireEvents(current, run.current)) return false;
    if (run.fading && !FireEvents(layer.states[static_cast<size_t>(run.next.state)], run.next)) {
      return false;
    }
    // Cleared only after transitions and events have both used the flag, and before a swap can
    // carry it along.
    run.current.entered = false;
    run.next.entered = false;
    // The incoming state becomes current with the time and weights it gathered during the fade, so
    // playback continues without a jump.
    if (run.fading && run.fade >= 1) {
      std::swap(run.current, run.next);
      run.fading = false;
    }
  }
  // Blend the layers: the base layer, then each override on its mask by its weight.
  for (size_t i = 0; i < bones_.size(); ++i) {
    const Pose& rest = rest_[i];
    Pose out = rest;
    for (size_t l = 0; l < layers_.size(); ++l) {
      const Pose& p = layers_[l].pose[i];
      // The base layer counts in full whatever its weight says. Bones outside its own mask were
      // not sampled and therefore take the rest pose.
      const float w = l == 0 ? 1.0f : (layers_[l].masked[i] ? c.layers()[l].weight : 0.0f);
      if (w <= 0) continue;
      // What a layer's clips leave of a bone's weight holds the rest pose.
      const Vector3 position = p.position + (1 - std::min(p.positionWeight, 1.0f)) * rest.position;
      // With a weight of 0.7 the rest pose supplies the other 0.3. A masked bone that an
      // override's clips do not move is therefore drawn toward its rest pose, not left as the
      // lower layers had it.
      const Vector3 scale = p.scale + (1 - std::min(p.scaleWeight, 1.0f)) * rest.scale;
      glm::vec4 rotation = p.rotation;
      glm::vec4 restRotation = rest.rotation;
      // q and -q are the same rotation, so signs are aligned before each sum: the rest rotation
      // with the layer's, then the layer's with the result so far.
      if (glm::dot(rotation, restRotation) < 0) restRotation = -restRotation;
      rotation += (1 - std::min(p.rotationWeight, 1.0f)) * restRotation;
      if (glm::dot(rotation, out.rotation) < 0) rotation = -rotation;
      out.position = glm::mix(out.position, position, w);
      out.scale = glm::mix(out.scale, scale, w);
      out.rotation = glm::mix(out.rotation, rotation, w);
    }
    final_[i] = out;
  }
  if (rootBone_ >= 0) {
    // The root's horizontal travel is the motion, never the pose.
    Pose& root = final_[static_cast<size_t>(rootBone_)];
    // Done whether or not root motion is applied, so without it the object animates in place. The
    // height stays in the pose, and Update leaves it out of the travel.
    root.position.x = rest_[static_cast<size_t>(rootBone_)].position.x;
    root.position.z = rest_[static_cast<size_t>(rootBone_)].position.z;
  }
  ApplyPose();
  MoveRoot(Vector3(travel.x, 0, travel.z));
  return true;
}

void AnimatorGraph::ApplyPose() {
  for (size_t i = 0; i < bones_.size(); ++i) {
    Transform* bone = bones_[i].get();
    // The bone may have been destroyed since the bind.
    if (!bone) continue;
    const Pose& p = final_[i];
    bone->SetLocalPosition(p.position);
    bone->SetLocalScale(p.scale);
    const float length = glm::length(p.rotation);
    // A sum that has cancelled out gives no direction, so the bone keeps the rotation it has.
    if (length > 1e-6f) {
      bone->SetLocalRotation(Quaternion(p.rotation.w, p.rotation.x, p.rotation.y, p.rotation.z));
    }
  }
}

// Turns the travel from the space of the root's parent into world space; the 3x3 part applies
// rotation and scale but no translation. The result is stored even when it is not applied.
void AnimatorGraph::MoveRoot(const Vector3& local) {
  rootMotion_ = Vector3(0);
  if (rootBone_ < 0) return;
  Transform* root = bones_[static_cast<size_t>(rootBone_)].get();
  Transform& self = animator_.transform();
  // If the root is the object itself, or its bone is gone, the object's own parent gives the
  // space; without a parent the travel is already in world space.
  const Transform* frame = root && root != &self ? root->parent() : self.parent();
  rootMotion_ = frame ? Vector3(glm::mat3(frame->localToWorld()) * local) : local;
  if (!animator_.applyRootMotion || glm::dot(rootMotion_, rootMotion_) == 0) return;
  auto* mover = animator_.GetComponent<CharacterController>();
  // An active CharacterController carries out the motion itself; otherwise the object's position
  // is set directly.
  if (mover && mover->isActiveAndEnabled()) {
    mover->Move(rootMotion_);
  } else {
    self.SetPosition(self.position() + rootMotion_);
  }
}

// The layer index is not checked and must be within the controller's layers. During a cross-fade
// this is still the state being left.
const std::string& AnimatorGraph::CurrentState(int layer) const {
  const LayerRun& run = layers_[static_cast<size_t>(layer)];
  return controller_->layers()[static_cast<size_t>(layer)]
      .states[static_cast<size_t>(run.current.state)]
      .name;
}

// Includes the laps already played: 2.25 is a quarter into the third round.
float AnimatorGraph::NormalizedTime(int layer) const {
  return layers_[static_cast<size_t>(layer)].current.time;
}

// The static empty string gives the reference something lasting to point to when no fade is
// running.
const std::string& AnimatorGraph::NextState(int layer) const {
  static const std::string kNone;
  const LayerRun& run = layers_[static_cast<size_t>(layer)];
  if (!run.fading) return kNone;
  return controller_->layers()[static_cast<size_t>(layer)]
      .states[static_cast<size_t>(run.next.state)]
      .name;
}

// The list is as long as the largest state needs, so only the first entries, one per motion of the
// current state, carry meaning.
const std::vector<float>& AnimatorGraph::CurrentWeights(int layer) const {
  return layers_[static_cast<size_t>(layer)].current.weights;
}

}  // namespace rb
