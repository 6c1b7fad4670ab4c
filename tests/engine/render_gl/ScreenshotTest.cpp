/*
 * Checks reading back a rendered frame and writing it to a PNG file. DemoFrame builds one scene
 * that uses most kinds of content a RenderFrame can hold, and the tests render it before asking
 * for a screenshot. Failures are expected as a false result together with a log line: one when no
 * frame exists yet, one when the path cannot be written.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Log.h"

#include "engine/render/QualityLevels.h"

#include "tests/engine/render_gl/GLTestContext.h"

namespace rb {
namespace {

// 640×360 is half the reference size in the same shape, so the screenshots have no bars.
class ScreenshotTest : public GLFixture<640, 360> {};

// A small arena: ground, a few primitives, a sun with shadows, coloured point lights, fog,
// sparks, and a fighting-game style interface with bars and outlined text.
RenderFrame DemoFrame() {
  RenderFrame f;
  f.camera.position = {0, 3.2f, -9};
  f.camera.rotation =
      glm::quatLookAtLH(glm::normalize(glm::vec3(0, 1.0f, 0) - f.camera.position), {0, 1, 0});
  f.camera.clearColor = {0.55f, 0.65f, 0.8f, 1};
  f.directionalLight = {true, {0.4f, -1.0f, 0.6f}, {1, 0.95f, 0.85f}, 0.9f, true};
  f.ambientIntensity = 0.25f;
  // The fog has the same colour as the clear colour, so distant objects melt into the background
  // instead of showing as coloured shapes.
  f.fog = {true, 8.0f, 40.0f, {0.55f, 0.65f, 0.8f}};
  auto checker = std::make_shared<Texture>(*Texture::Generate(64, 64, [](int x, int y) {
    // Squares are 8 texels wide, giving 8 per side. The even number lets the pattern continue
    // unbroken where the ground repeats the texture.
    const bool dark = ((x / 8) + (y / 8)) % 2 == 0;
    return dark ? glm::u8vec4(90, 110, 90, 255) : glm::u8vec4(150, 170, 140, 255);
  }));
  auto add = [&](Mesh mesh, glm::vec4 color, glm::mat4 model) {
    DrawItem item;
    item.mesh = std::make_shared<Mesh>(std::move(mesh));
    item.material.color = color;
    item.model = model;
    f.items.push_back(item);
    // The pointer is good only until the next call, because adding another item may move the
    // earlier ones. The ground is therefore finished before anything else is added.
    return &f.items.back();
  };
  DrawItem* ground = add(Mesh::Plane(80.0f, 8), {1, 1, 1, 1}, glm::mat4(1));
  ground->material.texture = checker;
  ground->material.textureScale = {20, 20};
  add(Mesh::Capsule(), {0.85f, 0.2f, 0.2f, 1}, glm::translate(glm::mat4(1), {-2, 1, 0}));
  add(Mesh::Capsule(), {0.2f, 0.35f, 0.9f, 1}, glm::translate(glm::mat4(1), {2, 1, 0}));
  add(Mesh::Cube(1.2f), {0.9f, 0.8f, 0.3f, 1},
      glm::rotate(glm::translate(glm::mat4(1), {0, 0.6f, 3}), 0.6f, glm::vec3(0, 1, 0)));
  add(Mesh::Sphere(0.8f), {0.3f, 0.8f, 0.4f, 1}, glm::translate(glm::mat4(1), {-5, 0.8f, 4}));
  add(Mesh::Cylinder(0.6f, 3.0f), {0.7f, 0.7f, 0.75f, 1},
      glm::translate(glm::mat4(1), {5, 1.5f, 5}));
  for (int i = 0; i < 8; ++i) {  // pillars fading into the fog
    // z runs from 8 to 43. With the camera at z = -9 the first pair is about 17 away, lightly
    // fogged, and the last about 52, past the fog's end at 40.
    const float z = 8.0f + 5.0f * static_cast<float>(i);
    add(Mesh::Cylinder(0.5f, 4.0f), {0.8f, 0.75f, 0.7f, 1},
        glm::translate(glm::mat4(1), {-6, 2, z}));
    add(Mesh::Cylinder(0.5f, 4.0f), {0.8f, 0.75f, 0.7f, 1},
        glm::translate(glm::mat4(1), {6, 2, z}));
  }
  f.pointLights.push_back({true, {-2, 2.5f, -1}, {1, 0.4f, 0.2f}, 4.0f, 1.5f});
  f.pointLights.push_back({true, {2, 2.5f, -1}, {0.3f, 0.5f, 1}, 4.0f, 1.5f});
  for (int i = 0; i < 40; ++i) {
    // Each spark turns 0.7 radians further and sits 0.03 higher, which makes a spiral of radius
    // 0.6 rising from 1.2 to 2.37 while its green fades from 0.8 to 0.41.
    const float a = static_cast<float>(i) * 0.7f;
    f.particles.push_back(
        {{std::cos(a) * 0.6f, 1.2f + 0.03f * static_cast<float>(i), std::sin(a) * 0.6f},
         0.18f,
         {1, 0.8f - 0.01f * static_cast<float>(i), 0.2f, 0.8f}});
  }
  // Interface: two life bars (the right one drains toward the centre), a timer, a caption.
  UiQuad frame;
  frame.color = {0, 0, 0, 0.6f};
  UiQuad bar;
  bar.fillMethod = UiFillMethod::Horizontal;
  frame.rect = {40, 30, 500, 36};
  f.ui.Add(frame);
  bar.rect = {44, 34, 492, 28};
  bar.color = {0.95f, 0.8f, 0.1f, 1};
  bar.fillAmount = 0.8f;
  // End keeps the right part: 0.8 × 492 = 393.6 wide, from x = 142.4 to 536. The other bar uses
  // Start and keeps 744 to 965.4, so both stay anchored at the side nearest the timer.
  bar.fillOrigin = UiFillOrigin::End;
  f.ui.Add(bar);
  frame.rect = {740, 30, 500, 36};
  f.ui.Add(frame);
  bar.rect = {744, 34, 492, 28};
  bar.fillAmount = 0.45f;
  bar.fillOrigin = UiFillOrigin::Start;
  f.ui.Add(bar);
  UiText timer;
  timer.text = "99";
  timer.rect = {560, 20, 160, 60};
  timer.fontSize = 48;
  timer.align = UiTextAlign::Center;
  timer.verticalAlign = UiTextVerticalAlign::Middle;
  timer.outline = true;
  timer.outlineWidth = 3;
  f.ui.Add(timer);
  UiText name = timer;
  name.text = "RINGBOUND";
  name.rect = {40, 70, 500, 40};
  name.fontSize = 28;
  name.align = UiTextAlign::Left;
  name.outlineWidth = 2;
  f.ui.Add(name);
  UiText caption;
  caption.text =
      "Round 1 - Fight! Both fighters step into the ring; this caption wraps inside its box.";
  caption.rect = {340, 560, 600, 120};
  caption.fontSize = 30;
  caption.wrap = true;
  caption.align = UiTextAlign::Center;
  caption.color = {1, 1, 1, 1};
  UiQuad captionBack;
  captionBack.rect = caption.rect;
  captionBack.color = {0.1f, 0.1f, 0.2f, 0.7f};
  // Added before the caption so that the text is drawn over its backing.
  f.ui.Add(captionBack);
  f.ui.Add(caption);
  return f;
}

TEST_F(ScreenshotTest, NoFrameMeansNoScreenshot) {
  const std::string path = ::testing::TempDir() + "render_none.png";
  // A new renderer is needed because the suite's shared one may already have drawn a frame in
  // another test.
  auto fresh = GLRenderer::Create(context_->window->DrawableSize());
  ASSERT_TRUE(fresh);
  EXPECT_FALSE(fresh->ReadFrame());
  EXPECT_FALSE(fresh->WriteScreenshot(path));
  EXPECT_TRUE(log_.Contains("no frame has been rendered yet"));
}

TEST_F(ScreenshotTest, WritesTheFramePixelsAsPng) {
  renderer().Render(DemoFrame(), QualityLevels::Get(5));
  const std::string path = ::testing::TempDir() + "render_demo.png";
  ASSERT_TRUE(renderer().WriteScreenshot(path));
  // Puts the path in the test report so that the picture can be found and looked at; the file is
  // left in place.
  RecordProperty("screenshot", path);
  const auto written = Texture::Load(path);
  const auto frame = renderer().ReadFrame();
  ASSERT_TRUE(written && frame);
  EXPECT_EQ(written->Width(), 640);
  EXPECT_EQ(written->Height(), 360);
  // PNG is lossless, so the loaded pixels must equal the read-back exactly, row order included.
  EXPECT_EQ(written->Pixels(), frame->Pixels());
  EXPECT_FALSE(log_.Contains("OpenGL error"));
}

TEST_F(ScreenshotTest, UnwritablePathIsLogged) {
  renderer().Render(DemoFrame(), QualityLevels::Get(0));
  EXPECT_FALSE(renderer().WriteScreenshot("/nonexistent-dir/shot.png"));
  EXPECT_TRUE(log_.Contains("cannot write screenshot '/nonexistent-dir/shot.png'"));
}

}  // namespace
}  // namespace rb
