/*
 * The real showcase scene is copied into the test's content folder, loaded by name and run at 60
 * frames a second. The tests sample materials, lights and the camera after every frame and judge
 * the collected values, since one moment cannot show that an effect cycles, flickers or orbits.
 * Objects are found by their paths in the scene, so renaming one there breaks these tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

#include "tests/support/GameFixture.h"

namespace rb {
namespace {

// The shipped showcase scene, loaded from the game's content folder, with its effects running.
class ShowcaseSceneTest : public test::GameFixture {
 protected:
  void SetUp() override {
    // The frame counts below, such as 3 * 60 for three seconds, rely on this rate.
    frameTime = 1.0 / 60;
    GameFixture::SetUp();
    // The copy must be in place before LoadScene looks the scene up by name, and it needs the
    // content folder to exist. A failed copy throws.
    std::filesystem::copy_file(std::filesystem::path(RB_CONTENT_DIR) / "scenes" / "showcase.json",
                               contentDir_ / "scenes" / "showcase.json");
    ASSERT_TRUE(engine_->scenes().LoadScene("showcase"));
  }
  // Nothing is checked for null here, so a test must first make sure that the path exists and
  // carries a Light.
  float Intensity(const char* path) { return Find(path)->GetComponent<Light>()->intensity(); }
};

TEST_F(ShowcaseSceneTest, EveryFanOfTheCrowdStepsThroughTheSheet) {
  std::vector<GameObject*> fans;
  for (int fan = 0; fan < 4; ++fan) {
    fans.push_back(Find("Crowd/Fan " + std::to_string(fan)));
    ASSERT_NE(fans.back(), nullptr) << fan;
    ASSERT_NE(fans.back()->GetComponent<Animation>(), nullptr) << fan;
  }
  RunFor(2.5);  // past the two start delays of every fan
  // A set for each fan keeps the distinct offsets only, so its size is the number of different
  // cells that were shown.
  std::vector<std::set<std::pair<float, float>>> offsets(fans.size());
  for (int frame = 0; frame < 3 * 60; ++frame) {
    Frames(1);
    for (size_t fan = 0; fan < fans.size(); ++fan) {
      Vector2 offset = fans[fan]->GetComponent<MeshRenderer>()->material().textureOffset;
      offsets[fan].insert({offset.x, offset.y});
    }
  }
  for (size_t fan = 0; fan < fans.size(); ++fan) {
    EXPECT_TRUE(fans[fan]->GetComponent<Animation>()->isPlaying())
        << "fan " << fan << " was put on a cheer";
    EXPECT_EQ(offsets[fan].size(), 8u) << "fan " << fan << " shows every frame of the 4 x 2 sheet";
  }
}

TEST_F(ShowcaseSceneTest, LampFlickersLightningFadesAndTheCameraOrbits) {
  for (const char* path : {"Red Lamp", "Lightning"}) {
    ASSERT_TRUE(Find(path) && Find(path)->GetComponent<Light>()) << path;
  }
  ASSERT_NE(Find("Stage Centre"), nullptr);
  Transform& camera = Find("Main Camera")->transform();
  const Vector3 centre = Find("Stage Centre")->transform().position();
  Frames(1);
  const float radius = glm::distance(camera.position(), centre);
  const Vector3 start = camera.position();
  // The starting values lie beyond the limits tested below, so a lamp that never flickers cannot
  // pass.
  float lampLow = 100, lampHigh = 0;
  std::vector<float> lightning;
  for (int frame = 0; frame < 4 * 60; ++frame) {
    Frames(1);
    lampLow = std::min(lampLow, Intensity("Red Lamp"));
    lampHigh = std::max(lampHigh, Intensity("Red Lamp"));
    lightning.push_back(Intensity("Lightning"));
  }
  EXPECT_LT(lampLow, 0.8f);
  EXPECT_GT(lampHigh, 2.8f);
  // With the one frame run before the loop, index 60 is the 62nd frame, about 1.03 s after
  // loading.
  EXPECT_GT(lightning[60], 4) << "held bright after the first flash";
  EXPECT_EQ(lightning.back(), 0) << "faded out by 4 s";
  // The two distance checks belong together: a camera that stands still keeps its radius, and one
  // that drifts away also moves.
  EXPECT_GT(glm::distance(camera.position(), start), 1);
  EXPECT_NEAR(glm::distance(camera.position(), centre), radius, 1e-3);
}

}  // namespace
}  // namespace rb
