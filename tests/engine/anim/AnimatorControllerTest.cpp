/*
 * Runs an Animator next to an Animation on one object and checks that the controller file named in
 * the scene supplies the clips. WriteController puts the JSON on disk, LoadModel loads a scene
 * that names it, and one frame later the clips are expected in the Animation. From there a trigger
 * cross-fades between clips and SetController swaps the whole set.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/GameObject.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"

#include "tests/support/EngineFixture.h"

namespace rb {
namespace {

// Two poses that put the object at x 1 and x 2; the object's own clip "old" is replaced.
constexpr const char* kPoses = R"({"crossFade": 0.2, "clips": [
  {"name": "stand", "length": 1, "wrapMode": "ClampForever", "tracks": [{"property": "localPosition",
    "keys": [{"time": 0, "value": [1, 0, 0]}]}]},
  {"name": "crouch", "length": 1, "wrapMode": "ClampForever", "tracks": [{"property": "localPosition",
    "keys": [{"time": 0, "value": [2, 0, 0]}]}]}]})";

class AnimatorControllerTest : public test::EngineFixture {
 protected:
  // Has to run before LoadModel or SetController names the controller. The temporary stream closes
  // at the end of its statement, so the file is complete on return.
  void WriteController(const std::string& name, const std::string& json) {
    std::filesystem::create_directories(contentDir_ / "animators");
    std::ofstream(contentDir_ / "animators" / (name + ".json")) << json;
  }
  // The Animation text carries its own trailing comma, so leaving it out still gives a valid
  // component list.
  void LoadModel(const std::string& controller, bool withAnimation = true) {
    const std::string animation =
        withAnimation ? R"({"type": "Animation", "clips": [{"name": "old", "length": 1,
        "tracks": [{"property": "localPosition", "keys": [{"time": 0, "value": [9, 0, 0]}]}]}]},)"
                      : "";
    ASSERT_TRUE(LoadSceneText(R"({"objects": [{"id": 1, "name": "Model", "components": [)" +
                              animation + R"({"type": "Animator", "controller": ")" + controller +
                              R"("}]}]})"))
        << engine_->failure();
  }
  Animator& animator() { return *Find("Model")->GetComponent<Animator>(); }
  Animation& animation() { return *Find("Model")->GetComponent<Animation>(); }
  // Every clip here pins x to its own value, so x tells which one is shown: 1 stand, 2 crouch, 5
  // lie, 9 old.
  float X() { return Find("Model")->transform().localPosition().x; }
};

TEST_F(AnimatorControllerTest, TakesTheControllersClipsAndPlaysTheFirst) {
  WriteController("poses", kPoses);
  LoadModel("poses");
  Frames(1);
  ASSERT_EQ(animation().clips.size(), 2u);
  EXPECT_EQ(animation().clips[0].name, "stand");
  EXPECT_TRUE(animation().IsPlaying("stand"));
  EXPECT_FLOAT_EQ(X(), 1);
}

TEST_F(AnimatorControllerTest, ATriggerNamingAClipCrossFadesToItAndIsSpent) {
  WriteController("poses", kPoses);
  LoadModel("poses");
  Frames(1);
  animator().SetTrigger("crouch");
  animator().SetTrigger("wave");  // no such clip: the controller leaves it set
  Frames(1);
  EXPECT_FALSE(animator().IsTriggerSet("crouch"));
  EXPECT_TRUE(animator().IsTriggerSet("wave"));
  EXPECT_TRUE(animation().IsPlaying("crouch"));
  EXPECT_GT(X(), 1);
  EXPECT_LT(X(), 2);  // still blending over the controller's 0.2 s
  // 0.3 s outlasts the 0.2 s fade, so x has settled on 2 and "stand" has dropped out.
  RunFor(0.3);
  EXPECT_FLOAT_EQ(X(), 2);
  EXPECT_FALSE(animation().IsPlaying("stand"));
}

TEST_F(AnimatorControllerTest, SwappingTheControllerReplacesTheClips) {
  WriteController("poses", kPoses);
  WriteController("single", R"({"clips": [{"name": "lie", "length": 1, "tracks": [{"property":
    "localPosition", "keys": [{"time": 0, "value": [5, 0, 0]}]}]}]})");
  LoadModel("poses");
  Frames(1);
  animator().SetController("single");
  Frames(1);
  ASSERT_EQ(animation().clips.size(), 1u);
  EXPECT_TRUE(animation().IsPlaying("lie"));
  EXPECT_FLOAT_EQ(X(), 5);
}

TEST_F(AnimatorControllerTest, ABadControllerIsOneLogLineAndTheClipsStay) {
  struct Case {
    std::string name, file, logged;
    bool withAnimation;
  };
  // An empty `file` means that nothing is written, which makes "missing" a name without a file.
  // "poses" is a good controller, so the absent Animation is the one thing wrong there.
  const Case cases[] = {
      {"missing", "", "animation controller 'missing' not found", true},
      {"empty", R"({"clips": []})", "\"clips\" must be a list of at least one clip", true},
      {"broken", R"({"clips": [{"name": "x", "wrapMode": "Sideways"}]})", "broken.json", true},
      {"poses", kPoses, "no Animation on the object", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.file.empty()) WriteController(c.name, c.file);
    LoadModel(c.name, c.withAnimation);
    // Three frames show that the line is not repeated on each.
    Frames(3);
    EXPECT_EQ(log_.Count(c.logged), 1);
    if (c.withAnimation) {
      EXPECT_EQ(animation().clips.size(), 1u);
    }
  }
}

}  // namespace
}  // namespace rb
