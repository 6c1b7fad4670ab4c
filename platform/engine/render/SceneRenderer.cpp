/*
 * Rebuilds one RenderFrame from the world's components on every render step and hands it to the
 * sink with the current quality level. Each Build step clears or resets its own part of the frame
 * first, because the same frame object is reused and would otherwise keep last frame's contents.
 * Names are resolved to meshes and textures through the shared RenderAssets, while skinned
 * renderers also append their joint matrices to one common array. Overlays add their UI last.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <span>

#include "engine/core/DebugLines.h"
#include "engine/core/EngineContext.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/World.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualityLevels.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace rb {
namespace {

glm::vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }
glm::vec4 Rgba(const Color& c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

SceneRenderer::SceneRenderer(const EngineContext& context, AssetCache& assets, FrameSink& sink)
    : context_(context), world_(*context.world), sink_(sink), assets_(assets) {}

void SceneRenderer::OnRender() {
  Build(frame_);
  sink_.Present(frame_, QualityLevels::Get(context_.quality->level()));
}

void SceneRenderer::Build(RenderFrame& frame) {
  BuildCamera(frame);
  BuildLights(frame);
  BuildSettings(frame);
  BuildItems(frame);
  BuildSkinnedItems(frame);
  BuildParticles(frame);
  BuildLines(frame);
  frame.ui.Clear();
  // Overlays append in list order, which is also the order the UI is drawn in, so later overlays
  // cover earlier ones.
  for (UiOverlay* overlay : overlays_) overlay->AppendUi(frame.ui);
}

void SceneRenderer::BuildCamera(RenderFrame& frame) {
  frame.camera = RenderCamera{};
  // The first enabled camera on an object tagged MainCamera.
  const Camera* main = nullptr;
  world_.ForEachOfType<Camera>([&](const Camera& camera) {
    // The `!main` test keeps the first match in the world's visiting order; further cameras with
    // the tag are ignored.
    if (!main && camera.enabled() && camera.gameObject().tag() == "MainCamera") main = &camera;
  });
  // With no such camera the frame keeps RenderCamera's defaults, so the scene is still drawn from
  // the origin.
  if (!main) return;
  const Transform& t = main->transform();
  frame.camera.position = t.position();
  frame.camera.rotation = t.rotation();
  frame.camera.fieldOfView = main->fieldOfView;
  frame.camera.nearPlane = main->nearClipPlane;
  frame.camera.farPlane = main->farClipPlane;
  frame.camera.clearColor = Rgba(main->backgroundColor);
}

void SceneRenderer::BuildLights(RenderFrame& frame) {
  frame.directionalLight = DirectionalLight{};
  // Stays off unless an enabled directional light turns up below, so a world without one gets no
  // sun.
  frame.directionalLight.enabled = false;
  frame.pointLights.clear();
  bool haveSun = false;
  world_.ForEachOfType<Light>([&](const Light& light) {
    if (!light.enabled()) return;
    const Transform& t = light.transform();
    if (light.lightType == LightType::Directional) {
      if (haveSun) {
        // This runs every frame, so it goes through ReportOnce. The object's name is part of the
        // message, so extra lights with different names are each logged once.
        assets_.ReportOnce("Light: only one directional light is drawn; '" +
                           light.gameObject().name() + "' is ignored");
        return;
      }
      haveSun = true;
      DirectionalLight& sun = frame.directionalLight;
      sun.enabled = true;
      sun.direction = t.forward();
      sun.color = Rgb(light.color);
      sun.intensity = light.intensity();
      sun.shadows = light.shadows;
    } else {
      PointLight point;
      point.position = t.position();
      point.color = Rgb(light.color);
      point.range = light.range;
      point.intensity = light.intensity();
      frame.pointLights.push_back(point);
    }
  });
}

void SceneRenderer::BuildSettings(RenderFrame& frame) {
  // A default-constructed frame supplies the fallback values, which keeps them defined in
  // RenderFrame alone. They are written first so that removing the settings object restores them
  // on the next frame.
  const RenderFrame defaults;
  frame.fog = defaults.fog;
  frame.ambientColor = defaults.ambientColor;
  frame.ambientIntensity = defaults.ambientIntensity;
  frame.reflectionIntensity = defaults.reflectionIntensity;
  auto* settings = world_.FindObjectOfType<RenderSettings>();
  if (!settings) return;
  frame.fog.enabled = settings->fog;
  frame.fog.start = settings->fogStartDistance;
  frame.fog.end = settings->fogEndDistance;
  frame.fog.color = Rgb(settings->fogColor);
  frame.ambientColor = Rgb(settings->ambientLight);
  frame.ambientIntensity = settings->ambientIntensity;
  frame.reflectionIntensity = settings->reflectionIntensity;
}

void SceneRenderer::BuildItems(RenderFrame& frame) {
  frame.items.clear();
  static const MeshMaterial kPlain;
  world_.ForEachOfType<MeshRenderer>([&](const MeshRenderer& renderer) {
    if (!renderer.enabled()) return;
    // The reference points into the renderer's own stored results and stays usable for the rest of
    // this callback. A runtime mesh takes precedence over the named primitive.
    const MeshRenderer::Resolved& resolved = assets_.Resolve(renderer);
    const std::shared_ptr<const Mesh>& mesh =
        renderer.runtimeMesh() ? renderer.runtimeMesh() : resolved.mesh;
    if (!mesh) return;
    // Without materials the mesh draws with one plain material.
    const std::span<const MeshMaterial> materials =
        renderer.materials.empty() ? std::span<const MeshMaterial>(&kPlain, 1)
                                   : std::span<const MeshMaterial>(renderer.materials);
    // With several materials the count follows the sub-meshes, not the materials: 5 materials on 3
    // sub-meshes give 3 items and the last two materials go unused. A mesh that lists no
    // sub-meshes still gets one item.
    const int subMeshes = static_cast<int>(mesh->SubMeshes().size());
    // One material draws the whole mesh; several draw one sub-mesh each, the last one the rest.
    const int count = materials.size() == 1 ? 1 : std::max(subMeshes, 1);
    const Matrix4& model = renderer.transform().localToWorld();
    for (int i = 0; i < count; ++i) {
      // Clamps to the last material: 2 materials on 4 sub-meshes pick 0, 1, 1, 1. A count of 1
      // passes sub-mesh -1 below, meaning the whole mesh.
      const size_t which = std::min<size_t>(i, materials.size() - 1);
      const MeshMaterial& m = materials[which];
      // A frame's items keep their storage from frame to frame; the item's handles are moved in.
      frame.items.push_back(DrawItem{
          mesh,
          Material{Rgba(m.color),
                   renderer.materials.empty() ? nullptr : resolved.textures[which].texture,
                   m.textureOffset, m.textureScale,
                   renderer.materials.empty() ? nullptr : resolved.normalMaps[which].texture,
                   m.metallic, m.roughness},
          model, count == 1 ? -1 : i, renderer.castShadows, renderer.receiveShadows});
    }
  });
}

void SceneRenderer::BuildSkinnedItems(RenderFrame& frame) {
  frame.skinnedItems.clear();
  frame.joints.clear();
  static const MeshMaterial kPlain;
  world_.ForEachOfType<SkinnedMeshRenderer>([&](const SkinnedMeshRenderer& renderer) {
    if (!renderer.enabled() || !renderer.mesh()) return;
    const std::shared_ptr<const Mesh>& mesh = renderer.mesh();
    const MeshRenderer::Resolved& resolved = assets_.Resolve(renderer);
    // Joints of all skinned renderers share one array, so the start must be taken before this
    // renderer's are added. If the first has 20 bones, the second starts at 20.
    const uint32_t firstJoint = static_cast<uint32_t>(frame.joints.size());
    const Matrix4& own = renderer.transform().localToWorld();
    const std::vector<Matrix4>& inverseBinds = renderer.inverseBindMatrices();
    float scale = 0;
    for (size_t j = 0; j < renderer.bones().size(); ++j) {
      // A bone that is gone holds its vertices where the renderer's object is.
      const Transform* bone = renderer.bones()[j].get();
      // The inverse bind matrix takes a vertex from the bind pose into the bone's space, and the
      // bone's matrix then carries it into the world. The order of the product matters.
      const Matrix4 joint = bone ? bone->localToWorld() * inverseBinds[j] : own;
      frame.joints.push_back(joint);
      // The first three columns are the transformed axes, so their lengths are the joint's scale
      // along each. Keeping the largest over all joints stops the bounding radius from being too
      // small for a scaled-up bone.
      scale = std::max({scale, glm::length(glm::vec3(joint[0])), glm::length(glm::vec3(joint[1])),
                        glm::length(glm::vec3(joint[2]))});
    }
    // The bind pose's bounds carried by the first bone, with room for the limbs' swing.
    const glm::vec3 bindCentre = (mesh->BoundsMin() + mesh->BoundsMax()) * 0.5f;
    // Indexing from `firstJoint` picks this renderer's first bone, not the first in the shared
    // array.
    const glm::vec3 centre(frame.joints[firstJoint] * glm::vec4(bindCentre, 1.0f));
    // A bind radius of 1 with a largest joint scale of 2 gives 1 × 2 × 1.5 = 3.
    const float radius = renderer.bindRadius() * scale * 1.5f;
    const std::span<const MeshMaterial> materials =
        renderer.materials.empty() ? std::span<const MeshMaterial>(&kPlain, 1)
                                   : std::span<const MeshMaterial>(renderer.materials);
    const int subMeshes = static_cast<int>(mesh->SubMeshes().size());
    const int count = materials.size() == 1 ? 1 : std::max(subMeshes, 1);
    for (int i = 0; i < count; ++i) {
      const size_t which = std::min<size_t>(i, materials.size() - 1);
      const MeshMaterial& m = materials[which];
      // Textures are resolved per entry of the renderer's own list, so that list being empty means
      // there is no entry to index and the plain material gets null.
      const bool ownMaterials = !renderer.materials.empty();
      Material material{Rgba(m.color),
                        ownMaterials ? resolved.textures[which].texture : nullptr,
                        m.textureOffset,
                        m.textureScale,
                        ownMaterials ? resolved.normalMaps[which].texture : nullptr,
                        m.metallic,
                        m.roughness};
      // Every item of this renderer refers to the same joint range and bounds, so splitting by
      // sub-mesh adds no matrices.
      frame.skinnedItems.push_back(
          SkinnedDrawItem{mesh, std::move(material), count == 1 ? -1 : i, firstJoint,
                          static_cast<uint32_t>(renderer.bones().size()), centre, radius,
                          renderer.castShadows, renderer.receiveShadows});
    }
  });
}

void SceneRenderer::BuildParticles(RenderFrame& frame) {
  frame.particles.clear();
  world_.ForEachOfType<ParticleSystem>([&](const ParticleSystem& system) {
    if (!system.enabled()) return;
    for (const ParticleSystem::Particle& p : system.particles()) {
      // Size stays constant over a particle's life; only the colour depends on its age, through
      // ColorOf.
      frame.particles.push_back({p.position, system.startSize, Rgba(system.ColorOf(p))});
    }
  });
}

void SceneRenderer::BuildLines(RenderFrame& frame) {
  frame.lines.clear();
  if (!context_.debugLines) return;
  const std::vector<DebugLines::Line>& lines = context_.debugLines->lines();
  frame.lines.assign(lines.begin(), lines.end());
  // Cleared only after the copy, so each line is handed to a single frame and code that wants it
  // to stay visible has to add it again.
  context_.debugLines->Clear();
}

}  // namespace rb
