#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>
#include <set>
#include <tuple>

#include "engine/render/Frustum.h"
#include "engine/render/QualityLevels.h"
#include "engine/render/Viewport.h"
#include "engine/render_gl/GLRenderer.h"

#include "tests/engine/render_gl/GLTestContext.h"

namespace rb {
namespace {

constexpr int kStaticPassHigh = 3;
constexpr int kStaticPassVeryLow = 0;

class GLStaticPassTest : public GLFixture<320, 180> {
 protected:
  void SetUp() override {
    GLFixture::SetUp();
    if (IsSkipped()) return;
    renderer().SetDrawableSize({320, 180});
  }
  void TearDown() override { EXPECT_FALSE(log_.Contains("OpenGL error")); }

  // Looking down at the ground from z = -8 with a sun from the upper left and two lamps.
  static RenderFrame StaticPassFrame() {
    RenderFrame f;
    f.camera.position = {0, 6, -8};
    f.camera.rotation = glm::quatLookAtLH(glm::normalize(glm::vec3(0, -6, 8)), glm::vec3(0, 1, 0));
    f.directionalLight = {true, {-0.4f, -1.0f, 0.3f}, {1, 1, 1}, 0.8f, true};
    f.ambientIntensity = 0.2f;
    f.pointLights.push_back({true, {-3, 1.5f, 0}, {1, 0.5f, 0.2f}, 4.0f, 1.0f});
    f.pointLights.push_back({true, {3, 1.5f, 2}, {0.2f, 0.5f, 1}, 4.0f, 1.0f});
    return f;
  }
  static DrawItem StaticPassItem(std::shared_ptr<const Mesh> mesh, glm::vec4 color,
                                 glm::mat4 model) {
    DrawItem item;
    item.mesh = std::move(mesh);
    item.material.color = color;
    item.model = model;
    return item;
  }
  static Texture StaticPassDraw(const RenderFrame& frame, int level) {
    renderer().Render(frame, QualityLevels::Get(level));
    auto image = renderer().ReadFrame();
    EXPECT_TRUE(image);
    return image ? *image : Texture();
  }
  // The pixel a world point lands on.
  static glm::ivec4 StaticPassAt(const Texture& image, const RenderFrame& f, glm::vec3 world) {
    const glm::vec4 clip =
        f.camera.Projection(16.0f / 9.0f) * f.camera.View() * glm::vec4(world, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    const Viewport v = Viewport::Fit(image.Width(), image.Height());
    return glm::ivec4(
        image.Pixel(v.x + static_cast<int>((ndc.x * 0.5f + 0.5f) * static_cast<float>(v.width)),
                    v.y + static_cast<int>((0.5f - ndc.y * 0.5f) * static_cast<float>(v.height))));
  }
  // Draw calls of the frame with nothing but the ground.
  static int GroundOnlyCalls(RenderFrame f, int level) {
    f.items.resize(1);
    StaticPassDraw(f, level);
    return renderer().Stats().drawCalls;
  }
};

// Repeated meshes in a few materials, some mirrored, lit by different lamps, drawn batched, look
// the same as when every item has a mesh of its own (so no two can share a draw), at a level
// with and one without shadows.
TEST_F(GLStaticPassTest, BatchedFrameLooksLikeOneDrawAnItem) {
  const std::shared_ptr<const Mesh> meshes[] = {std::make_shared<Mesh>(Mesh::Cube(0.8f)),
                                                std::make_shared<Mesh>(Mesh::Sphere(0.45f)),
                                                std::make_shared<Mesh>(Mesh::Cylinder(0.3f, 1))};
  const glm::vec4 colors[] = {{0.9f, 0.2f, 0.2f, 1}, {0.2f, 0.8f, 0.3f, 1}, {0.9f, 0.9f, 0.9f, 1}};
  RenderFrame batched = StaticPassFrame();
  batched.items.push_back(StaticPassItem(std::make_shared<Mesh>(Mesh::Plane(20.0f, 2)),
                                         {0.7f, 0.7f, 0.7f, 1}, glm::mat4(1)));
  for (int i = 0; i < 30; ++i) {
    glm::mat4 model = glm::translate(glm::mat4(1), {static_cast<float>(i % 6) * 1.5f - 3.75f, 0.5f,
                                                    static_cast<float>(i / 6) * 1.5f - 3.0f});
    model = glm::rotate(model, 0.4f * static_cast<float>(i), glm::vec3(0, 1, 0));
    if (i % 7 == 0) model = glm::scale(model, {-1, 1, 1});
    batched.items.push_back(StaticPassItem(meshes[i % 3], colors[(i / 3) % 3], model));
  }
  // One draw a mesh, colour and winding, whatever lamps reach each item, plus the ground.
  std::set<std::tuple<int, int, bool>> looks;
  for (int i = 0; i < 30; ++i) looks.insert({i % 3, (i / 3) % 3, i % 7 == 0});
  RenderFrame single = batched;
  for (DrawItem& item : single.items) item.mesh = std::make_shared<Mesh>(*item.mesh);

  for (int level : {kStaticPassVeryLow, kStaticPassHigh}) {
    SCOPED_TRACE(QualityLevels::Get(level).name);
    const Texture one = StaticPassDraw(single, level);
    const int oneCalls = renderer().Stats().drawCalls;
    const Texture many = StaticPassDraw(batched, level);
    if (level == kStaticPassVeryLow) {
      EXPECT_EQ(oneCalls, 31);
      EXPECT_EQ(renderer().Stats().drawCalls, static_cast<int>(looks.size()) + 1);
    }
    ASSERT_EQ(one.Pixels().size(), many.Pixels().size());
    int worst = 0;
    size_t differing = 0;
    for (size_t i = 0; i < one.Pixels().size(); ++i) {
      const int d = std::abs(static_cast<int>(one.Pixels()[i]) - many.Pixels()[i]);
      worst = std::max(worst, d);
      if (d > 2) ++differing;
    }
    EXPECT_LE(worst, 8);
    EXPECT_LE(differing, one.Pixels().size() / 1000);
  }
}

// A cube behind the camera makes no draw; one half across the left edge of the view is drawn.
TEST_F(GLStaticPassTest, ItemsOutsideTheViewAreNotDrawnAndPartlyInsideAre) {
  RenderFrame f = StaticPassFrame();
  f.items.push_back(StaticPassItem(std::make_shared<Mesh>(Mesh::Plane(20.0f, 2)),
                                   {0.7f, 0.7f, 0.7f, 1}, glm::mat4(1)));
  const int ground = GroundOnlyCalls(f, kStaticPassVeryLow);
  const auto cube = std::make_shared<Mesh>(Mesh::Cube(1.0f));
  f.items.push_back(StaticPassItem(cube, {1, 0, 0, 1}, glm::translate(glm::mat4(1), {0, 6, -12})));
  StaticPassDraw(f, kStaticPassVeryLow);
  EXPECT_EQ(renderer().Stats().drawCalls, ground);

  // The left edge of the view at the ground's centre row, from the camera's own frustum.
  const float aspect = 16.0f / 9.0f;
  const glm::mat4 toWorld = glm::inverse(f.camera.Projection(aspect) * f.camera.View());
  const glm::vec4 nearLeft = toWorld * glm::vec4(-1, 0, -1, 1);
  const glm::vec4 farLeft = toWorld * glm::vec4(-1, 0, 1, 1);
  const glm::vec3 a = glm::vec3(nearLeft) / nearLeft.w, b = glm::vec3(farLeft) / farLeft.w;
  const glm::vec3 edge = a + (b - a) * ((a.y - 0.5f) / (a.y - b.y));  // at height 0.5
  f.items.back().model = glm::translate(glm::mat4(1), edge);
  const Texture image = StaticPassDraw(f, kStaticPassVeryLow);
  EXPECT_EQ(renderer().Stats().drawCalls, ground + 1);
  const glm::ivec4 inside = StaticPassAt(image, f, edge + f.camera.Right() * 0.3f);
  EXPECT_GT(inside.r, 2 * inside.g);
}

// A pillar beside the view, towards a low sun, is not drawn but its shadow still falls into view.
TEST_F(GLStaticPassTest, CastersOutsideTheViewStillShadowIt) {
  RenderFrame f = StaticPassFrame();
  f.pointLights.clear();
  f.camera.position = {0, 3, -4};
  f.camera.rotation = glm::quatLookAtLH(glm::normalize(glm::vec3(0, -3, 4)), glm::vec3(0, 1, 0));
  f.directionalLight = {true, glm::normalize(glm::vec3(2, -1, 0)), {1, 1, 1}, 0.8f, true};
  f.items.push_back(
      StaticPassItem(std::make_shared<Mesh>(Mesh::Plane(40.0f, 2)), {1, 1, 1, 1}, glm::mat4(1)));
  const Texture open = StaticPassDraw(f, kStaticPassHigh);
  const int groundCalls = renderer().Stats().drawCalls;  // its shadow draw and its lit draw

  // 4 m tall at x = -10: the shadow runs along the ground to x = -2, the view starts near x = -5.
  const glm::vec3 centre(-10.0f, 2.0f, 0.0f);
  f.items.push_back(
      StaticPassItem(std::make_shared<Mesh>(Mesh::Cube(1.0f)), {1, 1, 1, 1},
                     glm::scale(glm::translate(glm::mat4(1), centre), {0.5f, 4.0f, 0.5f})));
  const Frustum view(f.camera.Projection(16.0f / 9.0f) * f.camera.View());
  ASSERT_FALSE(view.Touches(centre, 4.0f * std::sqrt(3.0f) * 0.5f));
  const Texture shaded = StaticPassDraw(f, kStaticPassHigh);
  EXPECT_EQ(renderer().Stats().drawCalls, groundCalls + 1);  // a shadow draw only
  const glm::vec3 inShadow(-3.5f, 0.0f, 0.0f), lit(3.5f, 0.0f, 0.0f);
  EXPECT_LT(StaticPassAt(shaded, f, inShadow).g, StaticPassAt(open, f, inShadow).g * 6 / 10);
  EXPECT_NEAR(StaticPassAt(shaded, f, lit).g, StaticPassAt(open, f, lit).g, 2);
}

// The shader holds 64 lamps a frame: more are said once and light nothing, the first still do.
TEST_F(GLStaticPassTest, LampsPastTheFrameLimitAreLoggedOnce) {
  RenderFrame f = StaticPassFrame();
  f.directionalLight.enabled = false;
  f.pointLights.clear();
  f.items.push_back(
      StaticPassItem(std::make_shared<Mesh>(Mesh::Plane(20.0f, 2)), {1, 1, 1, 1}, glm::mat4(1)));
  f.pointLights.push_back({true, {0, 1, 0}, {1, 0, 0}, 3.0f, 2.0f});
  for (int i = 0; i < 70; ++i) f.pointLights.push_back({true, {0, -50, 0}, {0, 0, 1}, 1.0f, 1.0f});
  StaticPassDraw(f, kStaticPassHigh);
  const Texture image = StaticPassDraw(f, kStaticPassHigh);
  EXPECT_EQ(log_.Count("more than 64 point lights in a frame"), 1);
  const glm::ivec4 under = StaticPassAt(image, f, {0, 0, 0});
  EXPECT_GT(under.r, 2 * under.b);
}

}  // namespace
}  // namespace rb
