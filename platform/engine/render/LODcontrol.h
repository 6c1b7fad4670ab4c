#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace rb {

class Camera;
class GameObject;
class TypeRegistry;

/// Distance levels: shows one of `lodModels` by the distance from `playerCam` to this object, the
/// nearer levels under the ascending limits of `distRanges` and the last beyond them all. The
/// shown model is active, the others inactive, so only it is drawn (and simulated).
class LODcontrol : public Behaviour {
 public:
  /// Registers the type and its fields.
  static void Register(TypeRegistry& registry);

  /// Deactivates every level's model; logs when the models do not fit the ranges or there is no
  /// camera.
  void Start() override;
  /// Picks the level of this frame's distance and switches to its model when it changed.
  void Update() override;

  std::vector<float> distRanges;           ///< ascending distance limits
  std::vector<Ref<GameObject>> lodModels;  ///< one model a level: one more than distRanges
  Ref<Camera> playerCam;                   ///< the camera whose distance counts (none: the main)
  int32_t current = -2;                    ///< level shown now (negative: none yet)
};

}  // namespace rb
