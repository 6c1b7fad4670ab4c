/*
 * Switches between models by camera distance, touching them when the level changes rather than
 * each frame. Start turns every model off, then Update works out the level and compares it with
 * the one remembered in `current`, whose negative starting value makes the first Update activate a
 * model. Distance is measured to this component's own object, not to the models.
 */
#include "engine/render/LODcontrol.h"

#include <algorithm>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/render/Camera.h"

namespace rb {

void LODcontrol::Register(TypeRegistry& r) {
  r.Register<LODcontrol>("LODcontrol")
      .Field("distRanges", &LODcontrol::distRanges)
      .Field("lodModels", &LODcontrol::lodModels)
      .Field("playerCam", &LODcontrol::playerCam)
      .Field("current", &LODcontrol::current);
}

void LODcontrol::Start() {
  for (const Ref<GameObject>& model : lodModels) SetActive(model, false);
  if (!playerCam) {
    Log::Error("LODcontrol on '" + gameObject().name() +
               "' has no playerCam; the main camera's distance counts");
  }
  if (lodModels.size() != distRanges.size() + 1) {
    Log::Error("LODcontrol on '" + gameObject().name() + "': " + std::to_string(distRanges.size()) +
               " ranges need " + std::to_string(distRanges.size() + 1) + " models, it has " +
               std::to_string(lodModels.size()) + "; levels without a model show the last one");
  }
}

void LODcontrol::Update() {
  const Camera* camera = playerCam ? playerCam.get() : Camera::main();
  // The empty check also protects the clamp below, which would otherwise give level -1 and index
  // outside the list.
  if (camera == nullptr || lodModels.empty()) return;
  const float d = glm::length(camera->transform().position() - transform().position());
  // The comparison is strict, so a distance equal to a limit belongs to the farther level. With
  // ranges {10, 30}, distance 9 gives level 0, 10 gives level 1 and 50 gives level 2.
  const auto limit =
      std::find_if(distRanges.begin(), distRanges.end(), [d](float range) { return d < range; });
  // A level past the last model (too few models for the ranges) shows the last one.
  const int level = std::min(static_cast<int>(limit - distRanges.begin()),
                             static_cast<int>(lodModels.size()) - 1);
  if (level == current) return;
  SetActive(lodModels[static_cast<size_t>(level)], true);
  // Skips the switch-off when there is no previous level, as with the initial -2, or when
  // `current` lies outside the present model list.
  if (current >= 0 && static_cast<size_t>(current) < lodModels.size()) {
    SetActive(lodModels[static_cast<size_t>(current)], false);
  }
  current = level;
}

}  // namespace rb
