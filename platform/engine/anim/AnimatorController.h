#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace rb {

class AssetCache;

/// An animation controller asset (content/animators/NAME.json): a set of pose clips and how long
/// a change between them blends. Its states are its clips: an Animator that takes the controller
/// plays the first clip at once, and a trigger named like a clip cross-fades to that clip.
///   {"crossFade": 0.3, "clips": [{"name": "main", ...}, {"name": "head", ...}]}
class AnimatorController {
 public:
  /// Loads content/animators/`name`.json; nullptr with `error` set when missing, broken or
  /// without clips.
  static std::shared_ptr<AnimatorController> Load(AssetCache& cache, const std::string& name,
                                                  std::string& error);

  const std::string& name() const { return name_; }
  const std::vector<AnimationClip>& clips() const { return clips_; }
  /// Seconds a trigger's clip takes to fade in.
  float crossFade() const { return crossFade_; }

 private:
  std::string name_;
  std::vector<AnimationClip> clips_;
  float crossFade_ = 0.3f;
};

}  // namespace rb
