#include <gtest/gtest.h>

#include <string>

#include "engine/core/Objects.h"

#include "vcam/CameraDriver.h"

#include "game/effects/ScOf.h"

#include "tests/support/GameFixture.h"

namespace rb {
namespace {

class ScOnScOfTest : public test::GameFixture {
 protected:
  /// A scene with a main camera (unless `withCamera` is false), one virtual camera at x = 7 and
  /// the objects given as extra JSON.
  bool Load(const std::string& extraObjects, bool withCamera = true) {
    std::string camera =
        withCamera ? R"({"id": 1, "name": "Main Camera", "tag": "MainCamera"},)" : "";
    return LoadSceneText(R"({"objects": [)" + camera +
                         R"({"id": 2, "name": "Shot", "position": [7, 0, 0],
                              "components": [{"type": "VirtualCamera"}]})" +
                         extraObjects + "]}");
  }
  size_t DriverCount() { return Find("Main Camera")->GetComponents<CameraDriver>().size(); }
  int ErrorCount() const {
    int n = 0;
    for (const auto& line : log_.Lines()) n += line.level == LogLevel::Error;
    return n;
  }
};

TEST_F(ScOnScOfTest, ScOnAddsOneDriverThatSteersTheMainCamera) {
  ASSERT_TRUE(Load(R"(, {"id": 3, "name": "On", "components": [{"type": "ScOn"}]},
                       {"id": 4, "name": "On again", "components": [{"type": "ScOn"}]})"));
  EXPECT_EQ(DriverCount(), 0u);  // nothing before the objects start
  Frames(3);
  EXPECT_EQ(DriverCount(), 1u);
  EXPECT_NEAR(Find("Main Camera")->transform().position().x, 7, 1e-5f);
}

// Either way of switching ScOf off removes the driver by the end of that frame.
struct OffCase {
  const char* name;
  bool deactivateObject;  // otherwise the behaviour is disabled
};

class ScOfTest : public ScOnScOfTest, public ::testing::WithParamInterface<OffCase> {};

TEST_P(ScOfTest, SwitchingOffRemovesTheDriver) {
  ASSERT_TRUE(Load(R"(, {"id": 3, "name": "On", "components": [{"type": "ScOn"}]},
                       {"id": 4, "name": "Off", "components": [{"type": "ScOf"}]})"));
  Frames(2);
  ASSERT_EQ(DriverCount(), 1u);
  GameObject* off = Find("Off");
  if (GetParam().deactivateObject) {
    off->SetActive(false);
  } else {
    off->GetComponent<ScOf>()->SetEnabled(false);
  }
  Frames(1);
  EXPECT_EQ(DriverCount(), 0u);
  // The camera is no longer steered.
  Find("Shot")->transform().SetPosition({-4, 0, 0});
  Frames(2);
  EXPECT_NEAR(Find("Main Camera")->transform().position().x, 7, 1e-5f);
  EXPECT_EQ(ErrorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScOfTest,
                         ::testing::Values(OffCase{"BehaviourDisabled", false},
                                           OffCase{"ObjectDeactivated", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScOnScOfTest, ScOfWithoutADriverLeavesTheCameraAlone) {
  ASSERT_TRUE(Load(R"(, {"id": 4, "name": "Off", "components": [{"type": "ScOf"}]})"));
  Frames(1);
  Find("Off")->SetActive(false);
  Frames(1);
  EXPECT_EQ(DriverCount(), 0u);
  EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(ScOnScOfTest, MissingMainCameraIsLoggedNotFatal) {
  ASSERT_TRUE(Load(R"(, {"id": 3, "name": "On", "components": [{"type": "ScOn"}]},
                       {"id": 4, "name": "Off", "components": [{"type": "ScOf"}]})",
                   /*withCamera=*/false));
  Frames(1);
  EXPECT_EQ(log_.Count("ScOn on \"On\": no active object is tagged MainCamera"), 1);
  Find("Off")->SetActive(false);
  Frames(1);
  EXPECT_EQ(log_.Count("ScOf on \"Off\": no active object is tagged MainCamera"), 1);
  EXPECT_EQ(ErrorCount(), 2);
  EXPECT_EQ(FindObjectOfType<CameraDriver>(), nullptr);
}

// When the scene is replaced or the run ends, the main camera (created first) goes before ScOf's
// object; that is no wiring fault and is not logged.
struct TearDownCase {
  const char* name;
  bool quit;  // otherwise another scene replaces this one
};

class ScOfTearDown : public ScOnScOfTest, public ::testing::WithParamInterface<TearDownCase> {};

TEST_P(ScOfTearDown, CameraGoingFirstIsNotLogged) {
  ASSERT_TRUE(Load(R"(, {"id": 3, "name": "On", "components": [{"type": "ScOn"}]},
                       {"id": 4, "name": "Off", "components": [{"type": "ScOf"}]})"));
  Frames(2);
  ASSERT_EQ(DriverCount(), 1u);
  if (GetParam().quit) {
    engine_.reset();
  } else {
    ASSERT_TRUE(LoadSceneText(R"({"objects": [{"id": 1, "name": "Next"}]})", "next"));
    ASSERT_NE(Find("Next"), nullptr);
  }
  EXPECT_EQ(log_.Count("no active object is tagged MainCamera"), 0);
  EXPECT_EQ(ErrorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScOfTearDown,
                         ::testing::Values(TearDownCase{"SceneReplaced", false},
                                           TearDownCase{"Quit", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rb
