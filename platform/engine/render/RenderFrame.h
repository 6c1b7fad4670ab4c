#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/DebugLines.h"

#include "engine/render/DirectionalLight.h"
#include "engine/render/DrawItem.h"
#include "engine/render/LinearFog.h"
#include "engine/render/Particle.h"
#include "engine/render/PointLight.h"
#include "engine/render/RenderCamera.h"
#include "engine/render/SkinnedDrawItem.h"
#include "engine/render/UiDrawList.h"

namespace rb {

/// Everything one frame draws. The scene components fill it each frame; the renderer reads it.
/// The 3D view and the UI fill the 16:9 viewport (see Viewport); bars get `letterboxColor`.
struct RenderFrame {
  RenderCamera camera;
  DirectionalLight directionalLight;
  std::vector<PointLight> pointLights;
  LinearFog fog;
  glm::vec3 ambientColor{1.0f};
  float ambientIntensity = 0.2f;        ///< ambient light = ambientColor × ambientIntensity
  float reflectionIntensity = 1.0f;     ///< scales the specular highlights
  std::vector<DrawItem> items;          ///< opaque meshes
  std::vector<SkinnedDrawItem> skinnedItems;  ///< opaque meshes bent by joints
  std::vector<glm::mat4> joints;        ///< every skinned item's joint matrices, one range an item
  std::vector<Particle> particles;      ///< drawn after the meshes, far to near
  std::vector<DebugLines::Line> lines;  ///< diagnostic lines, drawn after the particles
  UiDrawList ui;                        ///< drawn last, in list order
  glm::vec4 letterboxColor{0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace rb
