#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

#include "engine/anim/ActionCall.h"
#include "engine/anim/AnimatorController.h"

namespace rb {

class Animation;
class Animator;
class Transform;
struct AnimationClip;

/// The running state machine of one Animator with a layered controller: per layer the current
/// state, the one it fades to, their normalized times; the bones the clips move, posed every
/// frame by blending the states' clips (blend-tree weights from the parameters) and the layers
/// (an override layer replaces the layers before it on its mask's bones by its weight).
///
/// Root motion: the horizontal travel of the root bone is taken out of the pose; with
/// `applyRootMotion` it moves the Animator's object instead (through its CharacterController
/// when it has one), turned into world space by the root bone's parent.
///
/// Events: the clip with the largest weight in each playing state fires the controller's events
/// of that clip when playback passes their time, once per pass, so a frame that spans several
/// loops fires each pass's.
///
/// Everything it needs is sized when it binds, so a frame allocates nothing.
class AnimatorGraph {
 public:
  AnimatorGraph(Animator& animator, std::shared_ptr<const AnimatorController> controller);
  ~AnimatorGraph();

  /// Moves time on by `dt` seconds: takes transitions, poses the bones, moves the root, fires
  /// events. False when an event handler destroyed the object (nothing may be touched then).
  bool Update(float dt);

  const AnimatorController& controller() const { return *controller_; }
  /// Name of the state layer `layer` plays (the one it fades from during a transition).
  const std::string& CurrentState(int layer) const;
  /// Normalized time of that state (1 a pass; it keeps counting over loops).
  float NormalizedTime(int layer) const;
  /// The state faded to, or "" outside a transition.
  const std::string& NextState(int layer) const;
  /// Weight of each clip of the current state this frame (by the state's motions).
  const std::vector<float>& CurrentWeights(int layer) const;
  /// The root's world travel of the last Update (applied or not).
  const Vector3& rootMotion() const { return rootMotion_; }

 private:
  struct Binding {
    const AnimationClip* clip = nullptr;
    std::vector<int> bones;  // per track: bone index, or -1
    int rootTrack = -1;      // the root bone's position track
  };
  struct Pose {
    Vector3 position{0};
    glm::vec4 rotation{0};
    Vector3 scale{0};
    float positionWeight = 0, rotationWeight = 0, scaleWeight = 0;
  };
  struct Playing {
    int state = -1;
    float time = 0;       // normalized
    float previous = 0;   // normalized, before this frame's step
    bool entered = true;  // no step yet: an event at time 0 is still due
    std::vector<float> weights;
  };
  struct LayerRun {
    Playing current, next;
    float fade = 0, duration = 0;
    bool fading = false;
    std::vector<char> masked;  // per bone
    std::vector<Pose> pose;
  };

  void Bind();
  /// Whether the object's Animation still holds the clip list the bindings point into.
  bool ClipsUnchanged() const;
  void Enter(Playing& playing, int state);
  void ComputeWeights(const AnimatorState& state, std::vector<float>& weights) const;
  float StateLength(const AnimatorState& state, const std::vector<float>& weights) const;
  void Advance(const AnimatorLayer& layer, Playing& playing, float dt);
  bool Holds(const AnimatorTransition& t, const AnimatorLayer& layer, const Playing& current) const;
  void TakeTransitions(size_t layerIndex);
  float ClipTime(const AnimatorState& state, size_t motion, float normalized) const;
  /// Adds the state's clips at `weight` into the pose of `run`'s masked bones.
  void Sample(const AnimatorState& state, const Playing& playing, float weight,
              LayerRun& run) const;
  Vector3 RootTravel(const AnimatorState& state, const Playing& playing) const;
  bool FireEvents(const AnimatorState& state, const Playing& playing);
  void ApplyPose();
  void MoveRoot(const Vector3& local);

  Animator& animator_;
  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Binding> bindings_;             // by the controller's clip names
  Ref<Animation> animation_;                  // whose clips were bound, if any
  const AnimationClip* clipsData_ = nullptr;  // its clip list when bound
  size_t clipsSize_ = 0;
  std::vector<Ref<Transform>> bones_;
  std::vector<std::string> bonePaths_;
  std::vector<Pose> rest_;  // each bone's local pose when bound
  int rootBone_ = -1;
  std::vector<LayerRun> layers_;
  std::vector<Pose> final_;
  std::vector<std::vector<const AnimatorEvent*>> eventsByClip_;
  ActionCall::Receivers receivers_;
  Vector3 rootMotion_{0};
};

}  // namespace rb
