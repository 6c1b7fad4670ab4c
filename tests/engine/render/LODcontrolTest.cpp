#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include "engine/backends/null/NullFrameSink.h"
#include "engine/render/LODcontrol.h"
#include "engine/render/SceneRenderer.h"

#include "tests/support/EngineFixture.h"

namespace rb {
namespace {

// A tree 10 m in front of the camera with a model for near (< 5 m), middle (< 20 m) and far.
const char* kLodTreeScene = R"({"objects": [
  {"id": 1, "name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"id": 2, "name": "Tree", "position": [0, 0, 10], "components": [{"type": "LODcontrol",
   "distRanges": [5, 20], "lodModels": [3, 4, 5], "playerCam": 1}]},
  {"id": 3, "name": "Near", "parent": 2, "components": [{"type": "MeshRenderer", "mesh": "Cube"}]},
  {"id": 4, "name": "Mid", "parent": 2, "components": [{"type": "MeshRenderer", "mesh": "Cube"}]},
  {"id": 5, "name": "Far", "parent": 2, "components": [{"type": "MeshRenderer", "mesh": "Cube"}]}]})";

class LODcontrolTest : public test::EngineFixture {
 protected:
  // Which of the three models are active, as "N", "M", "F" or "-" each.
  std::string Shown() {
    std::string shown;
    for (const char* name : {"Tree/Near", "Tree/Mid", "Tree/Far"}) {
      shown += Find(name)->activeSelf() ? name[5] : '-';
    }
    return shown;
  }
  // The meshes the renderer is given this frame.
  size_t DrawnItems() {
    NullFrameSink sink;
    SceneRenderer scene(engine_->context(), engine_->assets(), sink);
    RenderFrame frame;
    scene.Build(frame);
    return frame.items.size();
  }
};

struct LodCase {
  float cameraZ;
  std::string shown;
  int level;
};

TEST_F(LODcontrolTest, TheFirstRangeTheDistanceIsUnderPicksTheModel) {
  ASSERT_TRUE(LoadSceneText(kLodTreeScene)) << engine_->failure();
  Frames(1);
  EXPECT_EQ(Shown(), "-M-");  // 10 m: the first switch, from no level, hides nothing else
  const LodCase cases[] = {
      {8.0f, "N--", 0},    // 2 m
      {5.0f, "-M-", 1},    // exactly the first limit: not under it, so the next level
      {-10.0f, "--F", 2},  // exactly the last limit: beyond every range
      {-9.9f, "-M-", 1},   // 19.9 m
  };
  for (const LodCase& c : cases) {
    SCOPED_TRACE(c.cameraZ);
    Find("Camera")->transform().SetPosition({0, 0, c.cameraZ});
    Frames(1);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(Find("Tree")->GetComponent<LODcontrol>()->current, c.level);
    EXPECT_EQ(DrawnItems(), 1u);
  }
}

TEST_F(LODcontrolTest, TooFewModelsShowTheLastOneAndSayWhy) {
  std::string scene = kLodTreeScene;
  scene.replace(scene.find("[3, 4, 5]"), 9, "[3, 4]");
  ASSERT_TRUE(LoadSceneText(scene)) << engine_->failure();
  Find("Camera")->transform().SetPosition({0, 0, -100});
  Frames(1);
  EXPECT_EQ(Shown(), "-MF");  // Far is no level's model here, so it is left as it was
  EXPECT_TRUE(log_.Contains("2 ranges need 3 models, it has 2"));
}

}  // namespace
}  // namespace rb
