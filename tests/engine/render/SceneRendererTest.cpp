/*
 * Checks that the scene renderer turns the world into a RenderFrame: camera, lights, fog, draw
 * items, particles and the UI list. Some tests add the renderer to the engine as a system and run
 * whole frames into a sink; others call Build directly and inspect the frame it fills. In both
 * cases TestRenderer ties the renderer to the fixture's engine and a sink. The UI tests flatten
 * the draw list with Entries, so that order and rectangles can be compared.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/backends/null/NullFrameSink.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "tests/support/EngineFixture.h"
#include "tests/support/TestRenderer.h"

namespace rb {
namespace {

// Keeps a copy of every presented frame and the level it was drawn at.
class CaptureSink : public FrameSink {
 public:
  void Present(const RenderFrame& frame, const QualityLevel& level) override {
    last = frame;
    levelName = level.name;
    // Each call overwrites last and levelName, so only the newest frame can be inspected; the
    // count tells how many came before it.
    ++count;
  }
  RenderFrame last;
  std::string levelName;
  int count = 0;
};

struct UiEntries {
  std::vector<UiQuad> quads;
  std::vector<UiText> texts;
  // Splitting quads and texts into two vectors loses how they interleave, and this string keeps
  // it. For example, "qqt" is two quads followed by a text drawn after them.
  std::string order;  // 'q' or 't' per entry
};

UiEntries Entries(const UiDrawList& list) {
  UiEntries e;
  // ForEach takes one callback per entry kind and calls them in list order, which is what makes
  // order meaningful.
  list.ForEach(
      [&](const UiQuad& q) {
        e.quads.push_back(q);
        e.order += 'q';
      },
      [&](const UiText& t) {
        e.texts.push_back(t);
        e.order += 't';
      });
  return e;
}

// A mismatch is reported at the lines in here, not at the caller, so compare the printed numbers
// to find the rectangle.
void ExpectRect(const UiRect& r, float x, float y, float w, float h) {
  EXPECT_FLOAT_EQ(r.x, x);
  EXPECT_FLOAT_EQ(r.y, y);
  EXPECT_FLOAT_EQ(r.width, w);
  EXPECT_FLOAT_EQ(r.height, h);
}

// Shared by two tests. Besides the parts that should be drawn it holds three that should not:
// OffLamp is disabled, Hidden is inactive and Nothing names no mesh. The exact counts of lights
// and items below depend on them.
constexpr const char* kWorldScene = R"({"objects": [
  {"id": 1, "name": "Cam", "tag": "MainCamera", "position": [0, 2, -10], "components": [
    {"type": "Camera", "fieldOfView": 50, "backgroundColor": [0.1, 0.2, 0.3]}]},
  {"id": 2, "name": "Sun", "rotation": [90, 0, 0], "components": [
    {"type": "Light", "color": [1, 0.9, 0.8], "intensity": 1.2}]},
  {"id": 3, "name": "Lamp", "position": [3, 1, 0], "components": [
    {"type": "Light", "lightType": "Point", "color": [1, 0, 0], "intensity": 2, "range": 6}]},
  {"id": 4, "name": "OffLamp", "components": [
    {"type": "Light", "lightType": "Point", "enabled": false}]},
  {"id": 5, "name": "Env", "components": [
    {"type": "RenderSettings", "fog": true, "fogStartDistance": 10, "fogEndDistance": 40,
     "fogColor": [0.5, 0.6, 0.7], "ambientIntensity": 0.5, "reflectionIntensity": 0.3}]},
  {"id": 6, "name": "Box", "position": [1, 0.5, 2], "components": [
    {"type": "MeshRenderer", "mesh": "Cube", "castShadows": false,
     "materials": [{"color": [1, 0, 0], "texture": "checker", "textureScale": [2, 3]}]}]},
  {"id": 7, "name": "Hidden", "active": false, "components": [
    {"type": "MeshRenderer", "mesh": "Sphere"}]},
  {"id": 8, "name": "Nothing", "components": [{"type": "MeshRenderer"}]},
  {"id": 9, "name": "Sparks", "components": [
    {"type": "ParticleSystem", "emissionRate": 50, "lifetime": 10, "startSize": 0.25}]}
]})";

class SceneRendererTest : public test::EngineFixture {};

TEST_F(SceneRendererTest, WorldPartsReachTheFrame) {
  ASSERT_TRUE(LoadSceneText(kWorldScene));
  CaptureSink sink;
  test::TestRenderer rig(*engine_, sink);
  SceneRenderer& renderer = rig.renderer;
  engine_->AddSystem(rig.particles);
  engine_->AddSystem(renderer);
  // Index 2 is the third level, so the sink should see "Medium".
  engine_->quality().Set(2, true);
  Frames(10);  // 0.2 s at 50 particles a second
  ASSERT_EQ(sink.count, 10);
  EXPECT_EQ(sink.levelName, "Medium");
  const RenderFrame& f = sink.last;

  EXPECT_EQ(f.camera.position, glm::vec3(0, 2, -10));
  EXPECT_EQ(f.camera.fieldOfView, 50);
  // The scene gives 0.1, 0.2 and 0.3, so blue is the third number.
  EXPECT_FLOAT_EQ(f.camera.clearColor.b, 0.3f);

  EXPECT_TRUE(f.directionalLight.enabled);
  EXPECT_NEAR(f.directionalLight.direction.y, -1.0f, 1e-5f);  // pitched 90° down
  EXPECT_FLOAT_EQ(f.directionalLight.intensity, 1.2f);
  // Only Lamp counts: OffLamp is a point light too, but its component is disabled.
  ASSERT_EQ(f.pointLights.size(), 1u);
  EXPECT_EQ(f.pointLights[0].position, glm::vec3(3, 1, 0));
  EXPECT_EQ(f.pointLights[0].range, 6);

  EXPECT_TRUE(f.fog.enabled);
  EXPECT_EQ(f.fog.start, 10);
  EXPECT_EQ(f.fog.end, 40);
  EXPECT_FLOAT_EQ(f.ambientIntensity, 0.5f);
  EXPECT_FLOAT_EQ(f.reflectionIntensity, 0.3f);

  // Box alone is left, since the inactive object and the renderer without a mesh add nothing.
  ASSERT_EQ(f.items.size(), 1u);
  const DrawItem& box = f.items[0];
  ASSERT_TRUE(box.mesh);
  // A cube has 6 faces of 2 triangles with 3 indices each: 6 × 2 × 3 = 36.
  EXPECT_EQ(box.mesh->Indices().size(), 36u);
  // glm matrices are column-major, so column 3 holds the translation, here the object's position.
  EXPECT_EQ(glm::vec3(box.model[3]), glm::vec3(1, 0.5f, 2));
  EXPECT_FALSE(box.castShadows);
  EXPECT_TRUE(box.material.texture);
  EXPECT_EQ(box.material.textureScale, glm::vec2(2, 3));
  // With a single material the item gets -1 instead of a sub-mesh index, unlike the items of a
  // renderer with several materials.
  EXPECT_EQ(box.subMesh, -1);

  // 50 × 0.2 = 10, and a lifetime of 10 s lets none retire. The count includes the particle from
  // the tenth step, so particles have to be simulated before the frame is built.
  EXPECT_EQ(f.particles.size(), 10u);
  EXPECT_FLOAT_EQ(f.particles[0].size, 0.25f);
}

TEST_F(SceneRendererTest, SwitchingALightOffOrRemovingSettingsFallsBackToDefaults) {
  ASSERT_TRUE(LoadSceneText(kWorldScene));
  NullFrameSink sink;
  test::TestRenderer rig(*engine_, sink);
  SceneRenderer& renderer = rig.renderer;
  engine_->AddSystem(renderer);
  // Two ways of switching off are mixed here: disabling a component and deactivating its whole
  // object. Both must take the part out of the frame.
  Find("Sun")->GetComponent<Light>()->SetEnabled(false);
  Find("Env")->SetActive(false);
  Find("Sparks")->GetComponent<ParticleSystem>()->SetEnabled(false);
  Frames(3);
  EXPECT_EQ(sink.frames(), 3u);
  const RenderFrame& f = renderer.frame();
  EXPECT_FALSE(f.directionalLight.enabled);
  EXPECT_FALSE(f.fog.enabled);
  // Compared with a freshly constructed RenderFrame instead of a literal, so changing the default
  // does not break the test. The scene's own value must not linger.
  EXPECT_FLOAT_EQ(f.ambientIntensity, RenderFrame{}.ambientIntensity);
  EXPECT_TRUE(f.particles.empty());
}

TEST_F(SceneRendererTest, UnknownMeshesAndTexturesAreLoggedOnceAndSkipped) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Teapot", "components": [{"type": "MeshRenderer", "mesh": "Teapot"}]},
    {"id": 2, "name": "Box", "components": [
      {"type": "MeshRenderer", "mesh": "Cube", "materials": [{"texture": "nope"}]}]}]})"));
  NullFrameSink sink;
  test::TestRenderer rig(*engine_, sink);
  SceneRenderer& renderer = rig.renderer;
  engine_->AddSystem(renderer);
  // Several frames are needed to show that a failed lookup is remembered; logging on each frame
  // would give a count of 3.
  Frames(3);
  EXPECT_EQ(log_.Count("unknown mesh 'Teapot'"), 1);
  EXPECT_EQ(log_.Count("no texture 'nope'"), 1);
  // The two failures differ: an unknown mesh drops the object, while an unknown texture only
  // leaves the box untextured.
  ASSERT_EQ(renderer.frame().items.size(), 1u);
  EXPECT_FALSE(renderer.frame().items[0].material.texture);
}

// A renderer's mesh and textures are looked up again only when their names change, and then
// the very next frame draws the new ones; an object that moves is drawn where it is now.
TEST_F(SceneRendererTest, RenamedMeshesAndTexturesAndMovedObjectsShowInTheNextFrame) {
  GameObject& go = engine_->world().CreateGameObject("Box");
  auto& r = go.AddComponent<MeshRenderer>();
  r.SetMeshName("Cube");
  NullFrameSink sink;
  test::TestRenderer rig(*engine_, sink);
  RenderAssets& assets = rig.renderer.assets();
  RenderFrame f;
  // Rebuilds the same frame object and expects one item per texture name, which also shows that
  // items from the previous build are gone. Meshes and textures are compared by pointer with what
  // the asset lookup returns. A failed ASSERT leaves only this lambda, so the test itself carries
  // on.
  auto drawn = [&](const char* mesh, std::vector<const char*> textures) {
    rig.renderer.Build(f);
    ASSERT_EQ(f.items.size(), textures.size());
    for (size_t i = 0; i < textures.size(); ++i) {
      EXPECT_EQ(f.items[i].mesh, assets.MeshNamed(mesh)) << i;
      EXPECT_EQ(f.items[i].material.texture, assets.TextureNamed(textures[i])) << i;
    }
  };
  drawn("Cube", {""});
  r.SetMeshName("Sphere");
  drawn("Sphere", {""});
  r.material().texture = "checker";
  drawn("Sphere", {"checker"});
  // Writes through the public vector instead of material(), so the change has to be noticed
  // without any setter being called.
  r.materials[0].texture = "crowd";
  drawn("Sphere", {"crowd"});
  // Several materials draw one sub-mesh each; a primitive has one, so the first draws it.
  MeshMaterial second;
  second.texture = "checker";
  r.materials.push_back(second);
  drawn("Sphere", {"crowd"});
  // The list shrinks and its second entry moves to the front. The texture must follow the new
  // first material, not the one drawn before.
  r.materials.erase(r.materials.begin());
  drawn("Sphere", {"checker"});
  r.materials[0].texture.clear();
  drawn("Sphere", {""});
  // A null mesh leaves the renderer with nothing to draw, so the frame has no items until a name
  // is set again.
  r.SetMesh(nullptr);
  rig.renderer.Build(f);
  EXPECT_TRUE(f.items.empty());
  r.SetMeshName("Cube");
  drawn("Cube", {""});

  go.transform().SetLocalPosition({1, 2, 3});
  rig.renderer.Build(f);
  EXPECT_EQ(glm::vec3(f.items[0].model[3]), glm::vec3(1, 2, 3));
  GameObject& holder = engine_->world().CreateGameObject("Holder");
  go.transform().SetParent(&holder.transform(), false);
  // Only the parent moves after the child is attached, yet the child's matrix must change. Its
  // local position (1, 2, 3) was kept, so x becomes 10 + 1 = 11.
  holder.transform().SetLocalPosition({10, 0, 0});
  rig.renderer.Build(f);
  EXPECT_EQ(glm::vec3(f.items[0].model[3]), glm::vec3(11, 2, 3));
}

TEST_F(SceneRendererTest, SeveralMaterialsDrawOneSubMeshEach) {
  GameObject& go = engine_->world().CreateGameObject("Merged");
  auto& r = go.AddComponent<MeshRenderer>();
  Mesh cube = Mesh::Cube();
  // Merging three parts gives three sub-meshes. The identity matrices leave them on top of each
  // other, which does not matter because only the items are examined.
  auto merged = std::make_shared<Mesh>(
      Mesh::Merge({{&cube, glm::mat4(1)}, {&cube, glm::mat4(1)}, {&cube, glm::mat4(1)}}));
  r.SetMesh(merged);
  // One material fewer than there are sub-meshes, so the third has none of its own and reuses
  // index 1.
  r.materials.resize(2);
  r.materials[0].color = {1, 0, 0, 1};
  r.materials[1].color = {0, 1, 0, 1};
  NullFrameSink sink;
  test::TestRenderer rig(*engine_, sink);
  SceneRenderer& renderer = rig.renderer;
  RenderFrame f;
  renderer.Build(f);
  ASSERT_EQ(f.items.size(), 3u);
  EXPECT_EQ(f.items[0].subMesh, 0);
  EXPECT_EQ(f.items[2].subMesh, 2);
  EXPECT_EQ(f.items[0].material.color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(f.items[2].material.color, glm::vec4(0, 1, 0, 1));  // the last one draws the rest
}

TEST_F(SceneRendererTest, UiEntriesFollowCanvasOrderAndHierarchyWithTopLeftRects) {
  // Hud comes first in the file but has the higher sorting order, so file order alone would draw
  // it too early. Elements without anchors end up centred on the 1280×720 canvas.
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Hud", "components": [{"type": "Canvas", "sortingOrder": 5},
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]},
    {"id": 2, "name": "Bar", "parent": 1, "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [10, 20], "sizeDelta": [200, 40]},
      {"type": "Image", "color": [0, 1, 0], "fillAmount": 0.5}]},
    {"id": 3, "name": "Title", "parent": 1, "components": [
      {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
       "sizeDelta": [300, 50]},
      {"type": "Text", "text": "Ringbound", "fontSize": 30, "alignment": "UpperLeft"},
      {"type": "Outline", "effectColor": [0, 0, 0, 1], "effectDistance": [2, -2]}]},
    {"id": 4, "name": "Volume", "parent": 1, "components": [
      {"type": "RectTransform", "sizeDelta": [400, 20]},
      {"type": "Slider", "value": 0.25}]},
    {"id": 5, "name": "Name", "parent": 1, "components": [
      {"type": "RectTransform", "anchoredPosition": [0, -100], "sizeDelta": [300, 40]},
      {"type": "InputField", "placeholder": "Your name"}]},
    {"id": 6, "name": "Back", "components": [{"type": "Canvas", "sortingOrder": -1},
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "sprite": "checker"}]},
    {"id": 7, "name": "Hidden", "parent": 1, "active": false, "components": [
      {"type": "RectTransform"}, {"type": "Text", "text": "never"}]}
  ]})"));
  // An Image's "type" key would collide with the component's own "type" key in a scene file.
  Find("Hud/Bar")->GetComponent<Image>()->type = ImageType::Filled;
  NullFrameSink sink;
  test::TestRenderer rig(*engine_, sink);
  SceneRenderer& renderer = rig.renderer;
  RenderFrame f;
  renderer.Build(f);
  UiEntries e = Entries(f.ui);
  // Back canvas (sorting -1) first, then Hud's children in order; Hud itself draws nothing.
  EXPECT_EQ(e.order, "qqtqqqqt");
  // One quad for the Back image, one for Bar, two for the slider and two for the input field make
  // six. The inactive Hidden adds no text, leaving the title and the placeholder.
  ASSERT_EQ(e.quads.size(), 6u);
  ASSERT_EQ(e.texts.size(), 2u);

  ExpectRect(e.quads[0].rect, 0, 0, 1280, 720);
  EXPECT_TRUE(e.quads[0].texture);

  // Bar: canvas (10, 20) 200×40 with the bottom-left origin → top-left y = 720 - 60.
  ExpectRect(e.quads[1].rect, 10, 660, 200, 40);
  EXPECT_EQ(e.quads[1].fillMethod, UiFillMethod::Horizontal);
  EXPECT_FLOAT_EQ(e.quads[1].fillAmount, 0.5f);
  EXPECT_EQ(e.quads[1].color, glm::vec4(0, 1, 0, 1));

  const UiText& title = e.texts[0];
  EXPECT_EQ(title.text, "Ringbound");
  // Anchor and pivot are both the top-left corner and there is no offset, so the rectangle starts
  // at 0, 0 with y counted downwards.
  ExpectRect(title.rect, 0, 0, 300, 50);
  EXPECT_EQ(title.align, UiTextAlign::Left);
  EXPECT_EQ(title.verticalAlign, UiTextVerticalAlign::Top);
  EXPECT_EQ(title.fontSize, 30);
  EXPECT_TRUE(title.outline);
  // The effect distance is (2, -2), but the width comes out as a positive 2.
  EXPECT_EQ(title.outlineWidth, 2);

  // Slider: background then a fill a quarter as wide, from the left.
  ExpectRect(e.quads[2].rect, 440, 350, 400, 20);
  ExpectRect(e.quads[3].rect, 440, 350, 100, 20);

  // Input field: border, box, then its placeholder in grey.
  ExpectRect(e.quads[4].rect, 490, 440, 300, 40);
  EXPECT_EQ(e.texts[1].text, "Your name");
  EXPECT_LT(e.texts[1].color.r, 0.6f);
}

TEST_F(SceneRendererTest, TextAnchorsMapToBothAlignments) {
  GameObject& canvas = engine_->world().CreateGameObject("Canvas");
  canvas.AddComponent<Canvas>();
  canvas.AddComponent<RectTransform>();
  GameObject& label = engine_->world().CreateGameObject("Label", &canvas.transform());
  label.AddComponent<RectTransform>();
  Text& text = label.AddComponent<Text>();
  text.SetText("x");
  struct Case {
    TextAnchor anchor;
    UiTextAlign align;
    UiTextVerticalAlign vertical;
  };
  // Each anchor name joins a vertical and a horizontal part. The cases cover all three values of
  // both, so swapping the two parts or mixing up sides would show.
  const Case cases[] = {
      {TextAnchor::UpperRight, UiTextAlign::Right, UiTextVerticalAlign::Top},
      {TextAnchor::MiddleCenter, UiTextAlign::Center, UiTextVerticalAlign::Middle},
      {TextAnchor::LowerLeft, UiTextAlign::Left, UiTextVerticalAlign::Bottom},
      {TextAnchor::LowerCenter, UiTextAlign::Center, UiTextVerticalAlign::Bottom},
      {TextAnchor::MiddleRight, UiTextAlign::Right, UiTextVerticalAlign::Middle},
  };
  NullFrameSink sink;
  test::TestRenderer rig(*engine_, sink);
  SceneRenderer& renderer = rig.renderer;
  for (const Case& c : cases) {
    text.alignment = c.anchor;
    // A new frame for each case, so no entry from the previous anchor can be mistaken for this
    // one's.
    RenderFrame f;
    renderer.Build(f);
    UiEntries e = Entries(f.ui);
    ASSERT_EQ(e.texts.size(), 1u);
    EXPECT_EQ(e.texts[0].align, c.align);
    EXPECT_EQ(e.texts[0].verticalAlign, c.vertical);
  }
}

}  // namespace
}  // namespace rb
