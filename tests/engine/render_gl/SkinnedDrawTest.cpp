/*
 * Draws an animated, skinned character through the scene renderer and the OpenGL renderer, then
 * checks single pixels read back from the result. The fixture writes the model and animator files,
 * loads a scene that names them, and keeps one RenderFrame that each draw refills. The test poses
 * the walk once and draws that pose at each quality level. Pixels are located with the camera of
 * the last built frame, so a draw must come before any projection.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include "engine/backends/null/NullFrameSink.h"
#include "engine/render/QualityLevels.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render_gl/GLRenderer.h"

#include "tests/engine/render_gl/GLTestContext.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestGltf.h"

namespace rb {
namespace {

// The test character walking, lit by a sun from its right (shadow to +x), on a plane, seen from
// the front.
class SkinnedDrawTest : public test::EngineFixture {
 protected:
  // The base SetUp runs first because contentDir_ and engine_ are used right after it. Both
  // content files precede the scene load, which names them; each temporary stream closes at the
  // end of its statement, so the load sees full files.
  void SetUp() override {
    EngineFixture::SetUp();
    gl_ = GLTestContext::Make(640, 360);
    if (!gl_) GTEST_SKIP() << "no OpenGL 3.3 context can be made on this machine";
    std::filesystem::create_directories(contentDir_ / "models");
    std::filesystem::create_directories(contentDir_ / "animators");
    std::ofstream(contentDir_ / "models" / "hero.glb", std::ios::binary)
        << test::TestGltf::Character().Glb();
    std::ofstream(contentDir_ / "animators" / "walker.json")
        << R"({"layers": [{"states": [{"name": "Walk", "clip": "walk_forward"}]}]})";
    ASSERT_TRUE(LoadSceneText(R"({"objects": [
      {"id": 1, "name": "Camera", "tag": "MainCamera", "position": [0, 1.3, -4], "rotation": [5, 0, 0],
       "components": [{"type": "Camera", "fieldOfView": 50, "backgroundColor": [0.3, 0.4, 0.6]}]},
      {"id": 2, "name": "Sun", "rotation": [50, 90, 0], "components": [{"type": "Light",
       "lightType": "Directional", "intensity": 1.0, "shadows": true}]},
      {"id": 3, "name": "Ground", "components": [{"type": "MeshRenderer", "mesh": "Plane",
       "materials": [{"color": [0.7, 0.7, 0.7]}]}]},
      {"id": 4, "name": "Hero", "components": [{"type": "Model", "model": "hero.glb"},
       {"type": "Animator", "controller": "walker"}]}]})"))
        << engine_->failure();
    scene_ = std::make_unique<SceneRenderer>(engine_->context(), engine_->assets(), sink_);
  }
  // This also runs after a skip, when both pointers are null. scene_ goes before the engine whose
  // context and assets it was built with.
  void TearDown() override {
    scene_.reset();
    gl_.reset();
    EngineFixture::TearDown();
  }
  // A failed read is recorded with EXPECT, since ASSERT cannot be used in a function that returns
  // a value.
  Texture Draw(int level) {
    scene_->Build(frame_);
    gl_->renderer->Render(frame_, QualityLevels::Get(level));
    auto image = gl_->renderer->ReadFrame();
    EXPECT_TRUE(image);
    return image ? *image : Texture();
  }
  // The pixel a world point lands on.
  glm::ivec2 PixelOf(glm::vec3 world) const {
    // 16:9 matches the 640×360 target. Image rows run downward, so y is flipped: ndc (0.5, 0.5)
    // gives pixel (480, 90). Nothing is clamped, so the point must be in view.
    const glm::vec4 clip =
        frame_.camera.Projection(16.0f / 9.0f) * frame_.camera.View() * glm::vec4(world, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {static_cast<int>((ndc.x * 0.5f + 0.5f) * 640),
            static_cast<int>((0.5f - ndc.y * 0.5f) * 360)};
  }
  static glm::vec3 At(const Texture& image, glm::ivec2 p) {
    const auto& px = image.Pixels();
    const size_t i =
        (static_cast<size_t>(p.y) * static_cast<size_t>(image.Width()) + static_cast<size_t>(p.x)) *
        4;
    return glm::vec3(px[i], px[i + 1], px[i + 2]) / 255.0f;
  }
  Vector3 BonePosition(const std::string& path) {
    return Find("Hero/Armature/" + path)->transform().position();
  }

  std::unique_ptr<GLTestContext> gl_;
  NullFrameSink sink_;
  std::unique_ptr<SceneRenderer> scene_;
  RenderFrame frame_;
};

TEST_F(SkinnedDrawTest, TheMeshFollowsItsBonesAtEveryQualityLevelWithShadows) {
  RunFor(0.4);  // into the walk: the spine leaning, the arm swung up
  const glm::vec3 background(0.3f, 0.4f, 0.6f);
  for (int level = 0; level < static_cast<int>(QualityLevels::All().size()); ++level) {
    SCOPED_TRACE(QualityLevels::Get(level).name);
    const Texture image = Draw(level);
    // frame_ is reused, so these counts also show that a rebuild does not pile up items from the
    // level before.
    ASSERT_EQ(frame_.skinnedItems.size(), 1u);
    EXPECT_EQ(frame_.joints.size(), 4u);
    // The body's waist and the posed hand are drawn in the skin colour, not the background.
    for (glm::vec3 p : {BonePosition("root/hips") + Vector3(0, 0.2f, 0),
                        Find("Hero/Armature/root/hips/spine/arm")
                            ->transform()
                            .TransformPoint(Vector3(-0.55f, 0, 0))}) {
      const glm::vec3 c = At(image, PixelOf(p));
      EXPECT_GT(glm::distance(c, background), 0.2f) << p.x << "," << p.y;
      // The background would fail this as well, its red being 0.3 and its blue 0.6.
      EXPECT_GT(c.r, c.b);  // skin is warm
    }
    if (QualityLevels::Get(level).shadows) {
      // The body's shadow falls on the ground to its +x side, far darker than the -x side.
      const glm::vec3 shade = At(image, PixelOf({1.0f, 0.0f, 0.0f}));
      const glm::vec3 lit = At(image, PixelOf({-1.0f, 0.0f, 0.0f}));
      // The ground has one colour, so the two mirrored points differ by lighting: a lit green of
      // 0.5 needs a shade below 0.4.
      EXPECT_LT(shade.g, lit.g * 0.8f);
    }
  }
  EXPECT_FALSE(log_.Contains("OpenGL error"));
  std::filesystem::create_directories(RB_TEST_STATE_DIR);
  ASSERT_TRUE(gl_->renderer->WriteScreenshot(RB_TEST_STATE_DIR "/skinned-mid-walk.png"));
}

}  // namespace
}  // namespace rb
