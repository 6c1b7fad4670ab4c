#pragma once
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/TypeInfo.h"

#include "engine/anim/AnimationClip.h"

namespace rb {

class AssetCache;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

/// A parameter the controller reads, with the value it starts at.
struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultValue = 0;  // 0/1 for a bool
};

/// If / IfNot test a bool or a trigger; the others compare a float or an int with `threshold`.
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  int parameter = 0;  // index into parameters()
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

/// A change of state: when every condition holds (and, with an exit time, once the state's
/// normalized time reaches it) the layer cross-fades to `to` over `duration` seconds. `from` -1
/// is any state. A trigger among the conditions is spent when the transition is taken.
struct AnimatorTransition {
  int from = -1;
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  float duration = 0.25f;
};

/// One clip of a state: the state's only clip, or a child of its blend tree placed at
/// `threshold` (1D) or `position` (2D).
struct AnimatorMotion {
  int clip = 0;  // index into clipNames()
  float threshold = 0;
  Vector2 position{0, 0};
  float speed = 1;
};

enum class BlendType { Clip, Blend1D, Blend2D };

struct AnimatorState {
  std::string name;
  BlendType blend = BlendType::Clip;
  std::vector<AnimatorMotion> motions;
  int parameterX = -1;  // the blend tree's parameters (float)
  int parameterY = -1;
  float speed = 1;
  bool loop = true;
};

/// A layer: its states and transitions; layers after the first override the ones before on
/// the bones of their mask (every bone when the mask is empty) by `weight`.
struct AnimatorLayer {
  std::string name;
  float weight = 1;
  std::vector<std::string> mask;  // bone names; each takes its descendants along
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  int defaultState = 0;
};

/// An action called on the animated object's behaviours when playback of `clip` passes `time`.
struct AnimatorEvent {
  int clip = 0;
  float time = 0;
  std::string action;
  ActionArg arg;
};

/// An animation controller asset (content/animators/NAME.json).
///
/// With "layers" it is a state machine over clips named by the object's Animation (a model's
/// animations) or by its own "clips":
///   {"parameters": [{"name": "Speed", "type": "float", "default": 0}, {"name": "Jump",
///      "type": "trigger"}],
///    "rootBone": "root",
///    "layers": [{"name": "Base", "defaultState": "Idle",
///       "states": [{"name": "Idle", "clip": "idle"},
///                  {"name": "Move", "blendTree": {"type": "1D", "parameter": "Speed",
///                     "children": [{"clip": "walk_forward", "threshold": 1}, ...]}},
///                  {"name": "Strafe", "blendTree": {"type": "2D", "parameters": ["Strafe",
///                     "Speed"], "children": [{"clip": "walk_forward", "position": [0, 1]},
///                     ...]}}],
///       "transitions": [{"from": "Idle", "to": "Move", "duration": 0.2, "conditions":
///          [{"parameter": "Speed", "mode": "Greater", "threshold": 0.1}]},
///          {"from": "Any", "to": "Hit", "conditions": [{"parameter": "Hit", "mode": "If"}]},
///          {"from": "Hit", "to": "Idle", "exitTime": 0.9}]},
///      {"name": "Arms", "weight": 1, "mask": ["spine"], "states": [...]}],
///    "events": [{"clip": "walk_forward", "time": 0.5, "action": "footStep"}]}
///
/// Without "layers" it is the older set of pose clips: the Animator plays the first at once and a
/// trigger named like a clip cross-fades to it over "crossFade" seconds.
///   {"crossFade": 0.3, "clips": [{"name": "main", ...}, {"name": "head", ...}]}
class AnimatorController {
 public:
  /// Loads content/animators/`name`.json; nullptr with `error` set when missing or broken.
  static std::shared_ptr<AnimatorController> Load(AssetCache& cache, const std::string& name,
                                                  std::string& error);
  /// A controller from JSON text (`file` names it in errors).
  static std::shared_ptr<AnimatorController> FromJson(AssetCache& cache, const std::string& name,
                                                      const std::string& file,
                                                      const std::string& text, std::string& error);

  const std::string& name() const { return name_; }
  /// The controller's own clips.
  const std::vector<AnimationClip>& clips() const { return clips_; }
  /// Seconds a trigger's clip takes to fade in (the clip set without layers).
  float crossFade() const { return crossFade_; }

  /// Whether the controller is a state machine (has layers).
  bool HasLayers() const { return !layers_.empty(); }
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorLayer>& layers() const { return layers_; }
  /// Every clip name the states play, once each.
  const std::vector<std::string>& clipNames() const { return clipNames_; }
  const std::vector<AnimatorEvent>& events() const { return events_; }
  /// Name of the bone whose horizontal travel is the root motion.
  const std::string& rootBone() const { return rootBone_; }

 private:
  friend class AnimatorControllerReader;
  static std::shared_ptr<AnimatorController> FromDocument(AssetCache& cache,
                                                          const std::string& name,
                                                          const std::filesystem::path& file,
                                                          const nlohmann::json& root,
                                                          std::string& error);
  std::string name_;
  std::vector<AnimationClip> clips_;
  float crossFade_ = 0.3f;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorLayer> layers_;
  std::vector<std::string> clipNames_;
  std::vector<AnimatorEvent> events_;
  std::string rootBone_ = "root";
};

}  // namespace rb
