/*
 * Renders small hand-built frames with the OpenGL renderer, reads the picture back and checks
 * chosen pixels and the frame's statistics. A test fills a RenderFrame, draws it at a quality
 * level, then probes the image at reference coordinates of a 1280×720 screen, which are mapped
 * through the fitted viewport. World points are projected into the same coordinates, so
 * expectations do not depend on the drawable's size. Statistics describe the latest render and
 * must be read before the next one.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Log.h"

#include "engine/render/QualityLevels.h"
#include "engine/render/Viewport.h"
#include "engine/render_gl/GLRenderer.h"

#include "tests/engine/render_gl/GLTestContext.h"

namespace rb {
namespace {

// Indices for QualityLevels::Get. The tests below count on High having a shadow map and several
// point lights an object, and on Very Low having no shadow map and a single point light.
constexpr int kHigh = 3;
constexpr int kVeryLow = 0;

class GLRendererTest : public GLFixture<320, 180> {
 protected:
  void SetUp() override {
    GLFixture::SetUp();
    // A skip in the base SetUp only returns from that function, so it has to be checked here
    // before the renderer is touched.
    if (IsSkipped()) return;
    renderer().SetDrawableSize({320, 180});
  }
  void TearDown() override {
    // Applies to every test here: a frame that looks right still fails if it logged an OpenGL
    // error.
    EXPECT_FALSE(log_.Contains("OpenGL error"));
    EXPECT_FALSE(log_.Contains("incomplete"));
  }

  // A camera at z = -5 looking down +Z, flat white ambient light, no sun.
  static RenderFrame BaseFrame() {
    RenderFrame f;
    f.camera.position = {0, 0, -5};
    // Reads back as (0, 0, 64, 255), since 0.25 × 255 rounds to 64. Many tests use that value to
    // recognise a pixel nothing was drawn on.
    f.camera.clearColor = {0, 0, 0.25f, 1};
    f.directionalLight.enabled = false;
    // Full ambient with no reflection shows a material's colour unchanged, so tests can expect
    // exact values.
    f.ambientIntensity = 1.0f;
    f.reflectionIntensity = 0.0f;
    return f;
  }
  static DrawItem Item(std::shared_ptr<const Mesh> mesh, glm::vec4 color, glm::mat4 model) {
    DrawItem item;
    item.mesh = std::move(mesh);
    item.material.color = color;
    item.model = model;
    return item;
  }
  static Texture Draw(const RenderFrame& frame, int level = kHigh) {
    renderer().Render(frame, QualityLevels::Get(level));
    auto image = renderer().ReadFrame();
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value. After a
    // failed read the caller goes on with an empty texture.
    EXPECT_TRUE(image);
    return image ? *image : Texture();
  }
  // Where a world point lands, in reference pixels.
  static glm::vec2 ToReference(const RenderFrame& f, glm::vec3 world) {
    // The aspect stays 16:9 whatever the drawable, because the picture is letterboxed to that
    // shape.
    const glm::vec4 clip =
        f.camera.Projection(16.0f / 9.0f) * f.camera.View() * glm::vec4(world, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // NDC y points up and reference y down, hence the flip. NDC (0, 0) lands on (640, 360).
    return {(ndc.x * 0.5f + 0.5f) * 1280.0f, (0.5f - ndc.y * 0.5f) * 720.0f};
  }
  static glm::ivec4 At(const Texture& image, glm::vec2 reference) {
    const Viewport v = Viewport::Fit(image.Width(), image.Height());
    // On a 320×180 drawable the scale is 0.25 and there are no bars, so (640, 360) becomes pixel
    // (160, 90).
    const glm::vec2 p = glm::vec2(v.x, v.y) + reference * v.Scale();
    return glm::ivec4(image.Pixel(static_cast<int>(p.x), static_cast<int>(p.y)));
  }
};

const glm::vec2 kCentre(640, 360);

TEST_F(GLRendererTest, LitRedCubeIsRedAtTheCentreAtEveryLevel) {
  RenderFrame f = BaseFrame();
  f.directionalLight = {true, {0.3f, -0.5f, 1.0f}, {1, 1, 1}, 1.0f, true};
  f.ambientIntensity = 0.15f;
  glm::mat4 model = glm::rotate(glm::mat4(1.0f), glm::radians(30.0f), glm::vec3(0, 1, 0));
  model = glm::rotate(model, glm::radians(20.0f), glm::vec3(1, 0, 0));
  f.items.push_back(Item(std::make_shared<Mesh>(Mesh::Cube(1.5f)), {1, 0, 0, 1}, model));
  for (int level = 0; level < 6; ++level) {
    SCOPED_TRACE(QualityLevels::Get(level).name);
    const Texture image = Draw(f, level);
    const glm::ivec4 centre = At(image, kCentre);
    // The lit face is only bounded, as its exact shade is not what is tested, while the background
    // must match exactly at each level.
    EXPECT_GT(centre.r, 140);
    EXPECT_LT(centre.g, 20);
    EXPECT_LT(centre.b, 20);
    EXPECT_EQ(At(image, {20, 20}), glm::ivec4(0, 0, 64, 255));  // clear colour
  }
}

TEST_F(GLRendererTest, ReflectionIntensityScalesTheSpecularHighlight) {
  RenderFrame f = BaseFrame();
  f.directionalLight = {true, {0, 0, 1}, {1, 1, 1}, 0.8f, true};  // from behind the camera
  f.ambientIntensity = 0.0f;
  // At the centre of the sphere the surface faces both camera and light, so the highlight peaks at
  // the probed pixel.
  f.items.push_back(Item(std::make_shared<Mesh>(Mesh::Sphere(1.5f)), {1, 0, 0, 1}, glm::mat4(1)));
  f.reflectionIntensity = 0.0f;
  const glm::ivec4 matte = At(Draw(f), kCentre);
  f.reflectionIntensity = 1.0f;
  const glm::ivec4 shiny = At(Draw(f), kCentre);
  // Red material reflects no green by itself, so green at the centre measures the highlight alone.
  EXPECT_LT(matte.g, 5);
  EXPECT_GT(shiny.g, 60);  // a white highlight on red
  EXPECT_GE(shiny.r, matte.r);
}

TEST_F(GLRendererTest, LinearFogBlendsByDistance) {
  RenderFrame f = BaseFrame();
  // With the camera at the origin, an item's z is its distance into the fog.
  f.camera.position = {0, 0, 0};
  f.fog = {true, 10.0f, 50.0f, {0, 0, 1}};
  auto quad = std::make_shared<Mesh>(Mesh::Quad(1.0f));
  // A far quad at distance 30 (half way through the fog) in the middle, a near one at 5 on the
  // left.
  f.items.push_back(
      Item(quad, {1, 0, 0, 1}, glm::scale(glm::translate(glm::mat4(1), {0, 0, 30}), glm::vec3(8))));
  f.items.push_back(Item(quad, {1, 0, 0, 1}, glm::translate(glm::mat4(1), {-3, 0, 5})));
  const Texture image = Draw(f);
  const glm::ivec4 far = At(image, kCentre);
  // (30 - 10) / (50 - 10) = 0.5, so red and the blue fog mix equally, about 128 each. The near
  // quad lies before the fog's start at 10 and keeps its pure colour.
  EXPECT_NEAR(far.r, 128, 4);
  EXPECT_NEAR(far.b, 128, 4);
  const glm::ivec4 near = At(image, ToReference(f, {-3, 0, 5}));
  EXPECT_EQ(near, glm::ivec4(255, 0, 0, 255));
}

TEST_F(GLRendererTest, DirectionalShadowDarkensTheGroundOnlyOnShadowLevels) {
  RenderFrame f = BaseFrame();
  f.camera.position = {0, 5, -7};
  // Aims from (0, 5, -7) at the world origin. The LH variant is needed because the camera looks
  // down +Z.
  f.camera.rotation = glm::quatLookAtLH(glm::normalize(glm::vec3(0, -5, 7)), glm::vec3(0, 1, 0));
  f.directionalLight = {true, {0, -1, 0}, {1, 1, 1}, 0.7f, true};
  f.ambientIntensity = 0.2f;
  f.items.push_back(
      Item(std::make_shared<Mesh>(Mesh::Plane(10.0f, 1)), {1, 1, 1, 1}, glm::mat4(1)));
  f.items.push_back(Item(std::make_shared<Mesh>(Mesh::Cube(1.0f)), {1, 1, 1, 1},
                         glm::translate(glm::mat4(1), {0, 2, 0})));
  // The sun shines straight down, so the cube's shadow covers the ground within 0.5 of the origin.
  // The camera sees that spot below the floating cube, and x = 3 is well clear of it.
  const glm::vec2 under = ToReference(f, {0, 0, 0});
  const glm::vec2 open = ToReference(f, {3, 0, 0});
  const Texture shadowed = Draw(f, kHigh);
  EXPECT_GT(renderer().Stats().shadowMapSize, 0);
  // In shadow only the ambient 0.2 is left, about 51 of 255. In the open the sun adds 0.7, about
  // 230.
  EXPECT_LT(At(shadowed, under).g, 70);
  EXPECT_GT(At(shadowed, open).g, 200);
  const Texture flat = Draw(f, kVeryLow);
  EXPECT_EQ(renderer().Stats().shadowMapSize, 0);
  // Without a shadow map the ground under the cube is as bright as the rest.
  EXPECT_NEAR(At(flat, under).g, At(flat, open).g, 3);
}

TEST_F(GLRendererTest, PointLightsReachTheirRangeAndTheLevelLimitsHowMany) {
  RenderFrame f = BaseFrame();
  f.camera.position = {0, 6, -6};
  f.camera.rotation = glm::quatLookAtLH(glm::normalize(glm::vec3(0, -1, 1)), glm::vec3(0, 1, 0));
  f.ambientIntensity = 0.0f;
  f.items.push_back(
      Item(std::make_shared<Mesh>(Mesh::Plane(10.0f, 1)), {1, 1, 1, 1}, glm::mat4(1)));
  f.pointLights.push_back({true, {-2.5f, 0.5f, 0}, {1, 1, 1}, 2.0f, 1.0f});
  f.pointLights.push_back({true, {2.5f, 0.5f, 0}, {1, 1, 1}, 2.0f, 2.0f});
  const glm::vec2 left = ToReference(f, {-2.5f, 0, 0});
  const glm::vec2 right = ToReference(f, {2.5f, 0, 0});
  // The origin is about 2.55 from each lamp, as √(2.5² + 0.5²), and their range is 2. With no sun
  // or ambient it must be exactly black.
  const glm::vec2 between = ToReference(f, {0, 0, 0});  // out of both ranges

  const Texture both = Draw(f, kHigh);
  EXPECT_GT(At(both, left).r, 100);
  EXPECT_GT(At(both, right).r, 100);
  EXPECT_EQ(At(both, between).r, 0);
  // Very Low lights each object with one point light: the stronger one.
  const Texture one = Draw(f, kVeryLow);
  EXPECT_EQ(At(one, left).r, 0);
  EXPECT_GT(At(one, right).r, 100);
  // A disabled lamp must not take up the single slot, so the weaker one now lights the ground.
  f.pointLights[1].enabled = false;
  EXPECT_GT(At(Draw(f, kVeryLow), left).r, 100);
}

TEST_F(GLRendererTest, TextureOffsetAndScaleMoveTheImage) {
  auto halves = std::make_shared<Texture>(*Texture::Generate(2, 1, [](int x, int) {
    return x == 0 ? glm::u8vec4(255, 0, 0, 255) : glm::u8vec4(0, 255, 0, 255);
  }));
  // Linear filtering would mix red and green around the seam, and the exact 255 and 0 below would
  // fail.
  halves->SetFilter(TextureFilter::Nearest);
  struct Case {
    const char* name;
    glm::vec2 offset, scale;
    const char* expected;  // colour at u = 1/8, 3/8, 5/8, 7/8 of the quad
  };
  // The texture coordinate is u × scale + offset, wrapped. With offset 0.5, u = 1/8 reads 5/8,
  // green, and 5/8 reads 1.125, which wraps to red. With scale 2, 3/8 reads 0.75, green, and 5/8
  // reads 1.25, red again.
  const Case cases[] = {
      {"plain", {0, 0}, {1, 1}, "RRGG"},
      {"offset", {0.5f, 0}, {1, 1}, "GGRR"},
      {"tiled", {0, 0}, {2, 1}, "RGRG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderFrame f = BaseFrame();
    DrawItem item = Item(std::make_shared<Mesh>(Mesh::Quad(4.0f)), {1, 1, 1, 1}, glm::mat4(1));
    item.material.texture = halves;
    item.material.textureOffset = c.offset;
    item.material.textureScale = c.scale;
    f.items.push_back(item);
    const Texture image = Draw(f);
    for (int i = 0; i < 4; ++i) {
      // The quad spans x from -2 to 2, so the probes at -1.5, -0.5, 0.5 and 1.5 sit in the middle
      // of its four quarters.
      const glm::ivec4 p = At(image, ToReference(f, {-2.0f + 0.5f + 1.0f * i, 0, 0}));
      EXPECT_EQ(c.expected[i] == 'R' ? p.r : p.g, 255) << i;
      EXPECT_EQ(c.expected[i] == 'R' ? p.g : p.r, 0) << i;
    }
  }
}

TEST_F(GLRendererTest, ParticlesBlendFarToNear) {
  RenderFrame f = BaseFrame();
  // Listed near first: the renderer must still draw the far one first.
  f.particles.push_back({{0, 0, -1}, 2.0f, {1, 0, 0, 1}});
  f.particles.push_back({{0, 0, 1}, 3.0f, {0, 1, 0, 1}});
  const Texture image = Draw(f);
  // Both are opaque, so the centre is red only if the nearer particle was drawn last.
  EXPECT_EQ(At(image, kCentre), glm::ivec4(255, 0, 0, 255));
  f.particles[0].color.a = 0.5f;
  const glm::ivec4 half = At(Draw(f), kCentre);
  // Half red over green gives about 128 of each. In the listed order the opaque green would have
  // covered the red completely.
  EXPECT_NEAR(half.r, 128, 3);
  EXPECT_NEAR(half.g, 128, 3);
}

TEST_F(GLRendererTest, UiFillCoversOnlyTheFilledPartOfItsRectangle) {
  struct Case {
    const char* name;
    UiFillMethod method;
    UiFillOrigin origin;
    glm::vec2 covered, uncovered;  // reference pixels
  };
  // Rect (200, 200) 800×320 at fill 0.5.
  const Case cases[] = {
      {"horizontal from the left",
       UiFillMethod::Horizontal,
       UiFillOrigin::Start,
       {300, 360},
       {900, 360}},
      {"horizontal from the right",
       UiFillMethod::Horizontal,
       UiFillOrigin::End,
       {900, 360},
       {300, 360}},
      {"vertical from the bottom",
       UiFillMethod::Vertical,
       UiFillOrigin::Start,
       {600, 480},
       {600, 240}},
      {"vertical from the top", UiFillMethod::Vertical, UiFillOrigin::End, {600, 240}, {600, 480}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderFrame f = BaseFrame();
    UiQuad q;
    q.rect = {200, 200, 800, 320};
    q.color = {1, 1, 0, 1};
    q.fillMethod = c.method;
    q.fillOrigin = c.origin;
    // Half of the rectangle ends at x = 600 or y = 360. The probes stand well to either side of
    // that line, so a fill from the wrong end swaps them.
    q.fillAmount = 0.5f;
    f.ui.Add(q);
    const Texture image = Draw(f);
    EXPECT_EQ(At(image, c.covered), glm::ivec4(255, 255, 0, 255));
    EXPECT_EQ(At(image, c.uncovered), glm::ivec4(0, 0, 64, 255));
  }
}

TEST_F(GLRendererTest, UiClipAndDrawOrder) {
  RenderFrame f = BaseFrame();
  UiQuad back;
  back.rect = {0, 0, 1280, 720};
  back.color = {1, 0, 0, 1};
  // The clip cuts the full-screen quad to its left half, so (1000, 100) lies in its rectangle and
  // still shows the clear colour.
  back.clip = UiRect{0, 0, 640, 720};
  UiQuad front;
  front.rect = {500, 300, 280, 120};
  front.color = {0, 1, 0, 0.5f};
  f.ui.Add(back);
  f.ui.Add(front);
  const Texture image = Draw(f);
  EXPECT_EQ(At(image, {300, 100}), glm::ivec4(255, 0, 0, 255));
  EXPECT_EQ(At(image, {1000, 100}), glm::ivec4(0, 0, 64, 255));
  // This point is inside both the clip and the front quad. Quads are drawn in the order added:
  // reversed, the opaque red would hide the green.
  const glm::ivec4 blended = At(image, {560, 360});
  EXPECT_NEAR(blended.r, 128, 3);
  EXPECT_NEAR(blended.g, 128, 3);
}

TEST_F(GLRendererTest, UiTextIsPlacedByAlignmentAndOutlined) {
  // Counts the pixels of a reference rectangle that pass a test. The viewport's offset is left
  // out, which holds only while the drawable is 16:9 and has no bars.
  auto ink = [](const Texture& image, glm::vec2 from, glm::vec2 to, auto test) {
    int count = 0;
    const Viewport v = Viewport::Fit(image.Width(), image.Height());
    for (int y = static_cast<int>(from.y * v.Scale()); y < static_cast<int>(to.y * v.Scale());
         ++y) {
      for (int x = static_cast<int>(from.x * v.Scale()); x < static_cast<int>(to.x * v.Scale());
           ++x) {
        if (test(glm::ivec4(image.Pixel(x, y)))) ++count;
      }
    }
    return count;
  };
  // White needs high green too, so the red outline is not counted as letter ink. Blended edge
  // pixels may match neither test.
  auto white = [](glm::ivec4 p) { return p.r > 200 && p.g > 200; };
  auto red = [](glm::ivec4 p) { return p.r > 200 && p.g < 60; };
  RenderFrame f = BaseFrame();
  UiText text;
  text.text = "Ringbound";
  text.rect = {40, 200, 1200, 200};
  text.fontSize = 120;
  text.verticalAlign = UiTextVerticalAlign::Middle;
  f.ui.Clear();
  f.ui.Add(text);
  Texture image = Draw(f);
  EXPECT_GT(ink(image, {40, 200}, {640, 400}, white), 50);
  EXPECT_EQ(ink(image, {900, 200}, {1280, 400}, white), 0);
  EXPECT_EQ(ink(image, {0, 0}, {1280, 200}, white), 0);
  EXPECT_EQ(ink(image, {0, 0}, {1280, 720}, red), 0);

  text.align = UiTextAlign::Right;
  text.outline = true;
  text.outlineColor = {1, 0, 0, 1};
  text.outlineWidth = 8;
  // Without clearing, the left-aligned text of the first half would be drawn again and put white
  // ink where none is expected.
  f.ui.Clear();
  f.ui.Add(text);
  image = Draw(f);
  EXPECT_EQ(ink(image, {40, 200}, {380, 400}, white), 0);
  EXPECT_GT(ink(image, {640, 200}, {1240, 400}, white), 50);
  EXPECT_GT(ink(image, {640, 200}, {1240, 400}, red), 50);
}

// A label with nothing to show but line breaks and spaces (a panel's empty lines) draws nothing
// and is no error.
TEST_F(GLRendererTest, TextOfOnlyBlankLinesDrawsNothingAndLogsNothing) {
  RenderFrame f = BaseFrame();
  const Texture empty = Draw(f);
  for (const char* blank : {"\n\n", " ", "\n \t\n"}) {
    UiText text;
    text.text = blank;
    text.rect = {0, 0, 1280, 720};
    text.fontSize = 40;
    f.ui.Clear();
    f.ui.Add(text);
    const Texture image = Draw(f);
    // Compared byte for byte with the frame that had no text at all.
    EXPECT_EQ(image.Pixels(), empty.Pixels());
  }
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log_.Lines().empty()) << log_.Lines().front().text;
}

TEST_F(GLRendererTest, MonospacedTextGivesNarrowAndWideLettersOneWidth) {
  // The right end of the ink of a left-aligned run, in reference pixels.
  auto inkEnd = [this](const std::string& letters, UiFontFace face) {
    RenderFrame f = BaseFrame();
    UiText text;
    text.text = letters;
    text.rect = {0, 0, 1280, 720};
    text.fontSize = 100;
    text.face = face;
    f.ui.Clear();
    f.ui.Add(text);
    const Texture image = Draw(f);
    int end = 0;
    for (int y = 0; y < image.Height(); ++y) {
      for (int x = 0; x < image.Width(); ++x) {
        if (glm::ivec4(image.Pixel(x, y)).g > 200) end = std::max(end, x);
      }
    }
    // Multiplied before dividing to keep the integer precision. At 320 pixels wide, one pixel is 4
    // reference units.
    return end * 1280 / image.Width();
  };
  EXPECT_LT(inkEnd("iiiiii", UiFontFace::Sans), inkEnd("WWWWWW", UiFontFace::Sans) / 2);
  // The tolerance of 40 is 10 image pixels: the cells are equally wide, but a narrow letter leaves
  // more of its last cell empty.
  EXPECT_NEAR(inkEnd("iiiiii", UiFontFace::Mono), inkEnd("WWWWWW", UiFontFace::Mono), 40);
}

TEST_F(GLRendererTest, OtherAspectRatiosAreLetterboxed) {
  RenderFrame f = BaseFrame();
  f.letterboxColor = {0.5f, 0, 0, 1};
  renderer().SetDrawableSize({320, 240});  // 4:3: bars of 30 pixels above and below
  const Texture tall = Draw(f);
  // The image read back covers the whole drawable, bars included, so the probes below use raw
  // pixels instead of At.
  ASSERT_EQ(tall.Height(), 240);
  EXPECT_EQ(glm::ivec4(tall.Pixel(160, 10)), glm::ivec4(128, 0, 0, 255));
  EXPECT_EQ(glm::ivec4(tall.Pixel(160, 230)), glm::ivec4(128, 0, 0, 255));
  EXPECT_EQ(glm::ivec4(tall.Pixel(160, 40)), glm::ivec4(0, 0, 64, 255));
  EXPECT_EQ(renderer().Stats().viewportSize, glm::ivec2(320, 180));
  renderer().SetDrawableSize({420, 180});  // wider: bars of 50 pixels left and right
  const Texture wide = Draw(f);
  EXPECT_EQ(glm::ivec4(wide.Pixel(20, 90)), glm::ivec4(128, 0, 0, 255));
  EXPECT_EQ(glm::ivec4(wide.Pixel(60, 90)), glm::ivec4(0, 0, 64, 255));
  renderer().SetDrawableSize({0, 0});  // minimised: nothing drawn, nothing breaks
  // Render is called directly because Draw would expect an image to come back.
  renderer().Render(f, QualityLevels::Get(kHigh));
  EXPECT_EQ(renderer().Stats().sceneSize, glm::ivec2(0));
}

TEST_F(GLRendererTest, ResolutionSamplesAndShadowsFollowTheLevel) {
  RenderFrame f = BaseFrame();
  // Sun and item are both there so that levels with shadows have something to make a map for.
  f.directionalLight.enabled = true;
  f.items.push_back(Item(std::make_shared<Mesh>(Mesh::Cube()), {1, 1, 1, 1}, glm::mat4(1)));
  for (const QualityLevel& level : QualityLevels::All()) {
    SCOPED_TRACE(level.name);
    renderer().Render(f, level);
    const RenderStats& s = renderer().Stats();
    // The 3D scene has its own size, rounded to whole pixels: a scale of 0.75 would give 240×135.
    EXPECT_EQ(s.sceneSize, glm::ivec2(glm::round(glm::vec2(320, 180) * level.resolutionScale)));
    EXPECT_EQ(s.msaaSamples, level.msaaSamples);  // llvmpipe offers up to 4
    EXPECT_EQ(s.shadowMapSize, level.shadowMapSize);
  }
}

TEST_F(GLRendererTest, GpuCopiesFollowEditsAndDieWithTheirData) {
  auto mesh = std::make_shared<Mesh>(Mesh::Cube(2.0f));
  auto texture = std::make_shared<Texture>(*Texture::FromPixels(1, 1, {255, 0, 0, 255}));
  RenderFrame f = BaseFrame();
  f.items.push_back(Item(mesh, {1, 1, 1, 1}, glm::mat4(1)));
  f.items[0].material.texture = texture;
  const Texture first = Draw(f);
  EXPECT_EQ(renderer().Stats().meshUploads, 1);
  EXPECT_EQ(renderer().Stats().textureUploads, 1);
  EXPECT_EQ(At(first, kCentre), glm::ivec4(255, 0, 0, 255));
  Draw(f);
  // Upload counts are per frame, so drawing unchanged data again reports zero.
  EXPECT_EQ(renderer().Stats().meshUploads, 0);
  EXPECT_EQ(renderer().Stats().textureUploads, 0);

  // Edits reach the GPU: the cube shrinks away from the centre pixel's neighbour, turns green.
  *mesh = Mesh::Cube(0.2f);
  // Both objects are edited in place and the frame still holds the same pointers, so the renderer
  // has to notice the change in the data itself.
  texture->SetPixels(1, 1, {0, 255, 0, 255});
  const Texture edited = Draw(f);
  EXPECT_EQ(renderer().Stats().meshUploads, 1);
  EXPECT_EQ(renderer().Stats().textureUploads, 1);
  EXPECT_EQ(At(edited, kCentre), glm::ivec4(0, 255, 0, 255));
  EXPECT_EQ(At(edited, {640, 200}), glm::ivec4(0, 0, 64, 255));

  // Compared as differences, so other entries in the caches do not matter.
  const size_t meshes = renderer().Stats().cachedMeshes;
  const size_t textures = renderer().Stats().cachedTextures;
  // The draw item shares ownership of both, so it has to go too before the resets really free
  // them. The next draw then drops their GPU copies.
  f.items.clear();
  mesh.reset();
  texture.reset();
  Draw(f);
  EXPECT_EQ(renderer().Stats().cachedMeshes, meshes - 1);
  EXPECT_EQ(renderer().Stats().cachedTextures, textures - 1);
}

TEST_F(GLRendererTest, BadSubMeshIndexIsLoggedOnceAndSkipped) {
  RenderFrame f = BaseFrame();
  f.items.push_back(Item(std::make_shared<Mesh>(Mesh::Cube()), {1, 1, 1, 1}, glm::mat4(1)));
  // The cube has a single sub-mesh, so index 4 is out of range. Two draws with one log line show
  // that the message is not repeated each frame.
  f.items[0].subMesh = 4;
  Draw(f);
  const Texture image = Draw(f);
  EXPECT_EQ(log_.Count("asks for sub-mesh 4 of a mesh with 1"), 1);
  EXPECT_EQ(At(image, kCentre), glm::ivec4(0, 0, 64, 255));
}

}  // namespace
}  // namespace rb
