#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

#include "engine/anim/AnimationClip.h"

namespace rb {

class Transform;
class TypeRegistry;

/// Playback state of one clip of a clip animation player.
struct AnimationState {
  std::string name;
  float length = 1;
  float time = 0;
  float speed = 1;  // zero or below holds the clip where it is
  float weight = 0;
  float targetWeight = 0;
  float fadeSpeed = 0;  // weight change per second while cross-fading
  bool enabled = false;
  WrapMode wrapMode = WrapMode::Default;
};

/// The clip animation player: named clips with transform tracks and events, play, cross-fade,
/// wrap modes, per-clip time and speed, pause. The animation system advances it every frame.
///
/// Tracks of the clips that play are blended by weight: positions and scales as weighted means,
/// rotations as the normalised weighted sum of the key rotations, so a clip playing alone poses
/// fully whatever its weight. A track drives its transform only while its clip plays; a stopped
/// clip leaves the last pose in place.
///
/// Events call the named registered action on every behaviour of this object that has it (an
/// int argument also reaches a float action). Each fires once each time playback passes it:
/// Loop passes run 0 to length, PingPong passes run there and back, so a frame that skips over
/// several passes fires the events of each in order. A handler that plays, stops or pauses
/// clips ends that frame's advance; the new state takes over the next frame.
class Animation : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  /// Plays `clip` alone from its current time. False when there is no such clip.
  bool Play(std::string_view clip);
  /// Fades `clip` in and every other clip out over `fadeLength` seconds.
  bool CrossFade(std::string_view clip, float fadeLength = 0.3f);
  void Stop();
  bool IsPlaying(std::string_view clip) const;
  bool isPlaying() const;
  /// Holds every clip where it is (times, fades and events) until Resume.
  void Pause();
  void Resume();
  bool paused() const { return paused_; }
  /// The state of a clip, or nullptr.
  AnimationState* State(std::string_view clip);
  const std::vector<AnimationState>& states() const { return states_; }
  /// The clip named `clip`, or nullptr.
  const AnimationClip* Clip(std::string_view clip) const;
  /// Replaces every clip (as a new controller does); nothing plays until asked, and the pose
  /// in place stays.
  void SetClips(std::vector<AnimationClip> newClips);

  /// Moves every enabled clip `dt` seconds on, honouring wrap modes and fades, fires the events
  /// passed and poses the tracked transforms.
  void Advance(float dt);

  void Start() override;

  /// Wrap mode for clips whose own mode is Default (Once when this is Default too).
  WrapMode wrapMode = WrapMode::Default;
  /// Plays the first clip when the object starts.
  bool playAutomatically = false;
  /// The clips, from the scene.
  std::vector<AnimationClip> clips;

 private:
  /// What a playing clip keeps besides its public state.
  struct Playback {
    bool backward = false;  // on the return pass of PingPong
    bool passStart = true;  // at the start of a pass: an event at this very time is still due
    std::vector<Ref<Transform>> bindings;  // per track
    std::vector<bool> unboundReported;     // per track
    std::vector<bool> eventReported;       // per event: no behaviour has its action
  };
  /// A clip's pose to apply this frame.
  struct PoseSample {
    size_t state;
    float time;
    float weight;
  };
  /// One transform value blended from every clip that drives it.
  struct Blend {
    Transform* target;
    TrackProperty property;
    Vector3 vector;
    Quaternion rotation;
    float weight;
  };
  enum class StepResult { Playing, Finished, Interrupted, Destroyed };

  void EnsureStates();
  WrapMode ModeOf(const AnimationState& state) const;
  StepResult Step(size_t state, float amount);
  /// Fires the events of clip `state` between times `from` and `to`, `to` included and `from`
  /// only when `includeFrom`.
  StepResult FireEvents(size_t state, float from, float to, bool includeFrom);
  StepResult Fire(size_t state, size_t event);
  void ApplyPoses();
  Transform* Bind(size_t state, size_t track);
  void Rewind(size_t state);

  std::vector<AnimationState> states_;
  std::vector<Playback> playback_;
  std::vector<PoseSample> poses_;
  std::vector<Blend> blends_;
  unsigned changes_ = 0;  // counts Play, CrossFade, Stop and Pause, so handlers are noticed
  bool paused_ = false;
};

}  // namespace rb
