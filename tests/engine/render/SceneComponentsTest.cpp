/*
 * Exercises the scene's rendering components: cameras, lights, materials, meshes and render
 * settings. Some tests load scene text and read the resulting components, others create objects in
 * the world directly and change them in code. Camera::main() and RenderSettings::active() are
 * static lookups, so their answers depend on what the current world holds at the moment of the
 * call. Screen positions are in a 1280 by 720 reference picture, with its centre at (640, 360).
 */
#include <gtest/gtest.h>

#include "engine/assets/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

#include "tests/support/EngineFixture.h"

namespace rb {
namespace {

using SceneComponentsTest = test::EngineFixture;

TEST_F(SceneComponentsTest, SceneFileFieldsReachTheComponents) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Cam", "tag": "MainCamera", "components": [
      {"type": "Camera", "fieldOfView": 45, "nearClipPlane": 0.5, "farClipPlane": 200,
       "backgroundColor": "#102030"}]},
    {"id": 2, "name": "Lamp", "components": [
      {"type": "Light", "lightType": "Point", "color": [1, 0.5, 0], "intensity": 2, "range": 7}]},
    {"id": 3, "name": "Box", "components": [
      {"type": "MeshRenderer", "mesh": "Cube", "castShadows": false, "materials": [
        {"color": [1, 0, 0], "texture": "checker", "textureOffset": [0.5, 0],
         "textureScale": [2, 2]}]}]},
    {"id": 4, "name": "Env", "components": [
      {"type": "RenderSettings", "fog": true, "fogStartDistance": 5, "fogEndDistance": 50,
       "ambientIntensity": 0.4, "reflectionIntensity": 0.5}]}
  ]})"));
  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->fieldOfView, 45);
  EXPECT_EQ(camera->farClipPlane, 200);
  // Green is the middle pair of "#102030": hexadecimal 20 is 32, and 32 / 255 is about 0.125.
  EXPECT_FLOAT_EQ(camera->backgroundColor.g, 0x20 / 255.0f);
  auto* light = Find("Lamp")->GetComponent<Light>();
  EXPECT_EQ(light->lightType, LightType::Point);
  EXPECT_EQ(light->intensity(), 2);
  EXPECT_EQ(light->range, 7);
  auto* box = Find("Box")->GetComponent<MeshRenderer>();
  EXPECT_EQ(box->meshName(), "Cube");
  EXPECT_FALSE(box->castShadows);
  ASSERT_EQ(box->materials.size(), 1u);
  EXPECT_EQ(box->material().texture, "checker");
  EXPECT_EQ(box->material().textureScale, Vector2(2, 2));
  RenderSettings* settings = RenderSettings::active();
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->fog);
  EXPECT_EQ(settings->fogEndDistance, 50);
}

TEST_F(SceneComponentsTest, ABadMaterialKeyStopsTheLoadNamingTheField) {
  // The misspelt key is an error rather than being ignored, so the whole load fails, and the
  // message leads from the field through the item index to the key.
  EXPECT_FALSE(LoadSceneText(R"({"objects": [{"id": 3, "name": "Box", "components": [
      {"type": "MeshRenderer", "materials": [{"colour": [1, 0, 0]}]}]}]})"));
  EXPECT_TRUE(log_.Contains("field 'materials': item 0: 'colour': unknown material key"))
      << engine_->failure();
}

TEST_F(SceneComponentsTest, MainCameraIsTheActiveEnabledCameraTaggedMainCamera) {
  World& world = engine_->world();
  GameObject& other = world.CreateGameObject("Other");
  other.AddComponent<Camera>();
  // The camera is active and enabled, but without the tag it does not count.
  EXPECT_EQ(Camera::main(), nullptr);
  GameObject& off = world.CreateGameObject("Off");
  off.SetTag("MainCamera");
  // This tagged but disabled camera is created before the good one, so a lookup that stopped at
  // the first tag would find the wrong object.
  off.AddComponent<Camera>().SetEnabled(false);
  GameObject& on = world.CreateGameObject("On");
  on.SetTag("MainCamera");
  Camera& camera = on.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), &camera);
  // Now each of the three fails one condition: Other has no tag, Off is disabled, and On sits on
  // an inactive object.
  on.SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

// A world point goes to the reference pixel whose ray passes through it, with its depth.
TEST_F(SceneComponentsTest, AWorldPointShowsWhereTheRayThroughItsPixelGoes) {
  // The camera is moved and turned on two axes, so a mistake in the position or rotation part of
  // the projection cannot cancel out.
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Cam", "tag": "MainCamera", "position": [1, 2, -5], "rotation": [10, 20, 0],
     "components": [{"type": "Camera", "fieldOfView": 40}]}
  ]})"));
  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  // A point straight ahead lands in the centre of the picture, and its z is the distance along the
  // view direction, here 4.
  const Vector3 centre = camera->WorldToScreenPoint(camera->transform().position() +
                                                    camera->transform().forward() * 4.0f);
  EXPECT_NEAR(centre.x, 640, 1e-3);
  EXPECT_NEAR(centre.y, 360, 1e-3);
  EXPECT_NEAR(centre.z, 4, 1e-4);
  for (const Vector2 pixel : {Vector2(0, 0), Vector2(1280, 720), Vector2(200, 600)}) {
    const Ray ray = camera->ScreenPointToRay(pixel);
    // Every point on a ray projects to the same pixel, so the distance of 7 is arbitrary as long
    // as it lies in front of the camera. Going from pixel to ray to point and back must return the
    // starting pixel.
    const Vector3 shown = camera->WorldToScreenPoint(ray.origin + ray.direction * 7.0f);
    EXPECT_NEAR(shown.x, pixel.x, 1e-2);
    EXPECT_NEAR(shown.y, pixel.y, 1e-2);
    EXPECT_GT(shown.z, 0);
  }
  const Vector3 behind = camera->transform().position() - camera->transform().forward();
  // A negative z is what tells a caller that the point lies behind the camera; x and y alone do
  // not.
  EXPECT_LT(camera->WorldToScreenPoint(behind).z, 0);
}

TEST_F(SceneComponentsTest, EachInstanceEditsItsOwnMaterial) {
  WriteTemplate("box", R"({"objects": [{"id": 1, "name": "Box", "components": [
      {"type": "MeshRenderer", "mesh": "Cube", "materials": [{"color": [0, 0, 1]}]}]}]})");
  std::string error;
  auto box = engine_->assets().Get<Template>("box", error);
  ASSERT_TRUE(box) << error;
  World& world = engine_->world();
  // The last argument is a rotation quaternion with w first, so {1, 0, 0, 0} means no rotation.
  GameObject* a = box->Instantiate(world, engine_->assets(), {0, 0, 0}, {1, 0, 0, 0});
  GameObject* b = box->Instantiate(world, engine_->assets(), {2, 0, 0}, {1, 0, 0, 0});
  ASSERT_TRUE(a && b);
  // Both instances exist before the edit, so if they shared the template's material, the second
  // box would turn red as well.
  a->GetComponent<MeshRenderer>()->material().color = {1, 0, 0, 1};
  EXPECT_EQ(b->GetComponent<MeshRenderer>()->material().color, (Color{0, 0, 1, 1}));
  EXPECT_EQ(a->GetComponent<MeshRenderer>()->material().color, (Color{1, 0, 0, 1}));
}

TEST_F(SceneComponentsTest, MaterialOnAnEmptyListAddsOneAndRuntimeMeshReplacesTheName) {
  GameObject& go = engine_->world().CreateGameObject("Thing");
  auto& renderer = go.AddComponent<MeshRenderer>();
  renderer.SetMeshName("Sphere");
  // The material list is still empty here; material() adds an entry and returns a reference to it,
  // so the assignment is kept in the list.
  renderer.material().textureOffset = {0.25f, 0};
  EXPECT_EQ(renderer.materials.size(), 1u);
  // A renderer draws either a named mesh or one set at run time, so setting this one clears
  // "Sphere".
  renderer.SetMesh(std::make_shared<Mesh>(Mesh::Quad()));
  EXPECT_TRUE(renderer.meshName().empty());
  EXPECT_TRUE(renderer.runtimeMesh());
}

TEST_F(SceneComponentsTest, LightIntensityIsNeverNegative) {
  auto& light = engine_->world().CreateGameObject("Sun").AddComponent<Light>();
  // The setter clamps: -3 becomes 0, while a positive value such as 1.5 passes unchanged.
  light.SetIntensity(-3);
  EXPECT_EQ(light.intensity(), 0);
  light.SetIntensity(1.5f);
  EXPECT_EQ(light.intensity(), 1.5f);
}

TEST_F(SceneComponentsTest, PrimitivesAreSharedPerCacheAndUnknownNamesExplainThemselves) {
  std::string error;
  auto cube = MeshLibrary::Get(engine_->assets(), "Cube", error);
  ASSERT_TRUE(cube);
  // Comparing the pointers shows that the second request returns the same mesh object, not an
  // equal copy.
  EXPECT_EQ(cube, MeshLibrary::Get(engine_->assets(), "Cube", error));
  for (const char* name : {"Sphere", "Capsule", "Cylinder", "Plane", "Quad"}) {
    auto mesh = MeshLibrary::Get(engine_->assets(), name, error);
    ASSERT_TRUE(mesh) << name;
    EXPECT_FALSE(mesh->Indices().empty()) << name;
  }
  // An unknown name gives a null mesh, and the reason is left in the error string.
  EXPECT_FALSE(MeshLibrary::Get(engine_->assets(), "Teapot", error));
  EXPECT_NE(error.find("unknown mesh 'Teapot'"), std::string::npos);
}

}  // namespace
}  // namespace rb
