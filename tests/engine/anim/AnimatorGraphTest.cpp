/*
 * Plays small JSON controllers on a generated test character and checks where the object, its
 * bones and its footstep count end up after a given stretch of game time. Most tests write a
 * controller file, load a scene whose Animator names it, then step frames and read the result back
 * from the scene. The files must be written before the scene is loaded, since the scene refers to
 * them by name. The last test needs no engine: it calls the blend weight functions directly with
 * tables of inputs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorGraph.h"
#include "engine/anim/BlendTree.h"
#include "engine/assets/AssetCache.h"
#include "engine/model/GltfModel.h"

#include "tests/support/EngineFixture.h"
#include "tests/support/TestGltf.h"

namespace rb {
namespace {

/// Counts the footsteps an animation event calls.
class Steps : public Behaviour {
 public:
  void footStep() { ++count; }
  int count = 0;
};

class AnimatorGraphTest : public test::EngineFixture {
 protected:
  // "Steps" is the type name the scene text uses, and "footStep" the action name the event in
  // kWalker calls; a change to either string must be made in the JSON as well.
  void RegisterTypes(TypeRegistry& r) override {
    EngineFixture::RegisterTypes(r);
    r.Register<Steps>("Steps").Action("footStep", &Steps::footStep);
  }
  // The scene's "controller": "hero" leads to this file. A second call replaces the text of the
  // first, as the stream truncates the file.
  void WriteController(const std::string& json) {
    std::filesystem::create_directories(contentDir_ / "animators");
    std::ofstream(contentDir_ / "animators" / "hero.json") << json;
  }
  /// The test character with the controller "hero", a character controller, and Steps.
  void LoadHero(bool rootMotion = true) {
    // The model is written in binary mode so that no byte of it is translated as a line ending.
    std::filesystem::create_directories(contentDir_ / "models");
    std::ofstream(contentDir_ / "models" / "hero.glb", std::ios::binary)
        << test::TestGltf::Character().Glb();
    // The flag is spliced between two raw strings as a bare JSON true or false, without quotes.
    ASSERT_TRUE(LoadSceneText(R"({"objects": [{"id": 1, "name": "Hero", "components": [
      {"type": "Model", "model": "hero.glb"}, {"type": "Steps"},
      {"type": "CharacterController", "radius": 0.3, "height": 1.8},
      {"type": "Animator", "controller": "hero", "applyRootMotion": )" +
                              std::string(rootMotion ? "true" : "false") + R"(}]}]})"))
        << engine_->failure();
  }
  // Looks the component up on each call, so the reference is right again after a test reloads the
  // scene. The hero must be loaded first, as the result is dereferenced unchecked.
  Animator& animator() { return *Find("Hero")->GetComponent<Animator>(); }
  Vector3 HeroPosition() { return Find("Hero")->transform().position(); }
  // The path starts below the armature, as in "root/hips/spine".
  Transform& Bone(const std::string& path) { return Find("Hero/Armature/" + path)->transform(); }
};

// One state and no transitions, so the walk plays throughout. Its event falls half-way through the
// one-second clip, at 0.5 s, 1.5 s, 2.5 s and so on.
constexpr const char* kWalker =
    R"({"layers": [{"states": [{"name": "Walk", "clip": "walk_forward"}]}],
  "events": [{"clip": "walk_forward", "time": 0.5, "action": "footStep"}]})";

TEST_F(AnimatorGraphTest, RootMotionMovesTheCharacterControllerTheRootsTravelOnlyWhenOn) {
  WriteController(kWalker);
  LoadHero();
  Frames(1);  // the first frame takes the controller up
  const Vector3 start = HeroPosition();
  RunFor(5.0);  // five walk cycles of 1.40 each
  const float travelled = HeroPosition().z - start.z;
  // The tolerance is 1 % of the way: 7.00 give or take 0.07.
  EXPECT_NEAR(travelled, 5 * 1.40f, 5 * 1.40f * 0.01f);
  EXPECT_NEAR(HeroPosition().x, start.x, 1e-4f);
  // The travel is the object's, never the root bone's.
  EXPECT_NEAR(Bone("root").localPosition().z, 0.0f, 1e-6f);

  // The switch works on a running animator: with it off the position must stay exactly equal, not
  // merely near, and the root bone must not take over the travel.
  animator().applyRootMotion = false;
  const Vector3 stopped = HeroPosition();
  RunFor(2.0);
  EXPECT_EQ(HeroPosition(), stopped);
  EXPECT_NEAR(Bone("root").localPosition().z, 0.0f, 1e-6f);
  animator().applyRootMotion = true;
  RunFor(1.0);
  // Measured from where the object stood while root motion was off, so travel saved up during
  // those two seconds would show here as an excess over one cycle.
  EXPECT_NEAR(HeroPosition().z - stopped.z, 1.40f, 1.40f * 0.01f);
}

TEST_F(AnimatorGraphTest, RootMotionOffLeavesTheCharacterInPlace) {
  WriteController(kWalker);
  LoadHero(false);
  Frames(1);
  const Vector3 start = HeroPosition();
  RunFor(3.0);
  EXPECT_EQ(HeroPosition(), start);
  // One frame of 0.02 s at 1.40 a second gives 0.028.
  EXPECT_NEAR(animator().graph()->rootMotion().z, 1.40f * 0.02f, 1e-4f);  // measured, not applied
}

TEST_F(AnimatorGraphTest, AnEventFiresOncePerPassAlsoAcrossLoopsAndLongFrames) {
  struct Case {
    double frame;
    int frames;
    int steps;  // passes of 0.5 s within frame × frames seconds (the clip lasts 1 s)
  };
  // Passes fall at 0.5, 1.5, 2.5 and so on. Twelve frames of 0.3 s reach 3.6 s and pass four of
  // them. Two frames of 2.5 s pass three and then two: the first ends exactly on the event at 2.5
  // s, which must count once and not again in the second. A single frame of 0.5 s ends on the
  // event and counts it, one of 0.49 s does not.
  const Case cases[] = {{0.02, 200, 4}, {0.25, 16, 4}, {0.3, 12, 4}, {0.7, 5, 4},
                        {2.5, 2, 5},    {0.5, 1, 1},   {0.49, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frames of " << c.frame << " s");
    // The expected counts are totals from zero, so each case loads the hero anew to get a fresh
    // Steps.
    WriteController(kWalker);
    LoadHero();
    engine_->time().maximumDeltaTime = 10;  // let a frame be as long as asked
    frameTime = c.frame;
    Frames(c.frames);
    EXPECT_EQ(Find("Hero")->GetComponent<Steps>()->count, c.steps);
  }
}

// Base moves between Idle and Move as Speed crosses 0.1, and the Hit trigger interrupts from any
// state; Hit does not loop and leaves for Idle at its end. Arms is masked to the arm and has no
// transition out of Wave, so waving goes on once it has begun.
constexpr const char* kLocomotion = R"({
  "parameters": [{"name": "Speed", "type": "float"}, {"name": "Hit", "type": "trigger"},
                 {"name": "Waving", "type": "bool"}],
  "layers": [
    {"name": "Base", "defaultState": "Idle",
     "states": [{"name": "Idle", "clip": "idle"},
                {"name": "Move", "blendTree": {"type": "1D", "parameter": "Speed", "children": [
                   {"clip": "idle", "threshold": 0}, {"clip": "walk_forward", "threshold": 1},
                   {"clip": "run", "threshold": 2}]}},
                {"name": "Hit", "clip": "wave", "loop": false}],
     "transitions": [
       {"from": "Idle", "to": "Move", "duration": 0.1,
        "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.1}]},
       {"from": "Move", "to": "Idle", "duration": 0.1,
        "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.1}]},
       {"from": "Any", "to": "Hit", "duration": 0, "conditions": [{"parameter": "Hit"}]},
       {"from": "Hit", "to": "Idle", "exitTime": 1, "duration": 0.1}]},
    {"name": "Arms", "mask": ["arm"], "defaultState": "Still",
     "states": [{"name": "Still", "clip": "idle"}, {"name": "Wave", "clip": "wave"}],
     "transitions": [{"from": "Still", "to": "Wave", "duration": 0,
                      "conditions": [{"parameter": "Waving", "mode": "If"}]}]}]})";

TEST_F(AnimatorGraphTest, TransitionsAndBlendWeightsFollowTheParameters) {
  WriteController(kLocomotion);
  LoadHero(false);
  Frames(1);
  struct Step {
    const char* action;
    float speed;
    bool hit;
    double seconds;
    const char* state;
    std::vector<float> weights;  // of the state's clips; empty for a plain clip
  };
  // The steps share one animator, so each starts where the one before left off and their order
  // matters. Speed 0.5 lies midway between the thresholds 0 and 1, giving half idle and half walk;
  // 3.0 is past the last threshold and gives run alone. The 0.3 s waits outlast the 0.1 s
  // transitions, and 1.3 s covers the rest of the one-second wave and the fade to Idle. Speed is 0
  // in that last step so that Idle does not lead on to Move.
  const Step steps[] = {
      {"stand", 0.0f, false, 0.5, "Idle", {}},
      {"walk slowly", 0.5f, false, 0.3, "Move", {0.5f, 0.5f, 0}},
      {"walk", 1.0f, false, 0.3, "Move", {0, 1, 0}},
      {"jog", 1.5f, false, 0.3, "Move", {0, 0.5f, 0.5f}},
      {"sprint past the end", 3.0f, false, 0.3, "Move", {0, 0, 1}},
      {"hit from any state", 3.0f, true, 0.04, "Hit", {}},
      {"hit plays out, then idle", 0.0f, false, 1.3, "Idle", {}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.action);
    animator().SetFloat("Speed", s.speed);
    if (s.hit) animator().SetTrigger("Hit");
    RunFor(s.seconds);
    EXPECT_EQ(animator().CurrentState(), s.state);
    if (s.hit) {
      EXPECT_FALSE(animator().IsTriggerSet("Hit"));  // spent by the transition
    }
    const std::vector<float>& w = animator().graph()->CurrentWeights(0);
    // Runs over the expected weights, so steps that end in a plain clip check none.
    for (size_t i = 0; i < s.weights.size(); ++i) EXPECT_NEAR(w[i], s.weights[i], 1e-5f) << i;
  }
}

TEST_F(AnimatorGraphTest, AnOverrideLayerMovesOnlyTheBonesOfItsMask) {
  WriteController(kLocomotion);
  LoadHero(false);
  RunFor(0.25);
  // Kept to show further down that the base layer goes on moving the spine while the arm waves.
  const Quaternion spine = Bone("root/hips/spine").localRotation();
  animator().SetBool("Waving", true);
  RunFor(0.52);  // the frame that takes the transition, then half the wave: the arm at 100 degrees
  EXPECT_EQ(animator().graph()->CurrentState(1), "Wave");
  // The angle of a local rotation is its turn away from no rotation at all, in radians until
  // converted.
  EXPECT_NEAR(glm::degrees(glm::angle(Bone("root/hips/spine/arm").localRotation())), 100.0f, 0.5f);
  // The spine still plays the idle of the base layer (a sway of at most 4 degrees).
  EXPECT_LT(glm::degrees(glm::angle(Bone("root/hips/spine").localRotation())), 4.01f);
  EXPECT_NE(Bone("root/hips/spine").localRotation(), spine);
}

TEST_F(AnimatorGraphTest, AnObjectParentedToABoneFollowsIt) {
  WriteController(kLocomotion);
  LoadHero(false);
  GameObject& sword = engine_->world().CreateGameObject("Sword", &Bone("root/hips/spine/arm"));
  sword.transform().SetLocalPosition(Vector3(-0.6f, 0, 0));  // at the hand
  animator().SetBool("Waving", true);
  RunFor(0.1);
  const Vector3 low = sword.transform().position();
  RunFor(0.4);
  const Vector3 high = sword.transform().position();
  EXPECT_GT(glm::distance(high, low), 0.1f);
  // The distance to the bone stays the length of the local offset, 0.6, however far the arm has
  // swung.
  EXPECT_NEAR(glm::distance(high, Bone("root/hips/spine/arm").position()), 0.6f, 1e-4f);
}

TEST_F(AnimatorGraphTest, AModelBuiltUnderARunningAnimatorIsBoundAfresh) {
  WriteController(kWalker);
  std::filesystem::create_directories(contentDir_ / "models");
  std::ofstream(contentDir_ / "models" / "hero.glb", std::ios::binary)
      << test::TestGltf::Character().Glb();
  // This scene has an empty Animation and no Model, so the animator runs before there are any
  // bones or clips to play.
  ASSERT_TRUE(LoadSceneText(R"({"objects": [{"id": 1, "name": "Hero", "components": [
    {"type": "Animation"}, {"type": "Animator", "controller": "hero", "applyRootMotion": true}]}]})"))
      << engine_->failure();
  RunFor(0.2);  // the controller finds no clips yet
  std::string error;
  auto model = engine_->assets().Get<GltfModel>("hero.glb", error);
  ASSERT_TRUE(model) << error;
  model->Build(*Find("Hero"));
  // One frame lets the animator take up the new bones and clips before the start position is read.
  Frames(1);
  const Vector3 start = HeroPosition();
  RunFor(1.0);
  EXPECT_NEAR(HeroPosition().z - start.z, 1.40f, 0.014f);
}

TEST(BlendTreeTest, WeightsTable) {
  struct Case1D {
    float x;
    std::vector<float> weights;
  };
  // The gaps are uneven on purpose of the table: x = 2 lies between 1 and 3, so the share is (2 -
  // 1) / 2 = 0.5, and x = -0.25 gives 0.75 to the clip at 0. Values outside the range give all the
  // weight to the end clip.
  const std::vector<float> thresholds = {-1, 0, 1, 3};
  const Case1D cases1d[] = {
      {-5, {1, 0, 0, 0}},         {-1, {1, 0, 0, 0}},      {-0.25f, {0.25f, 0.75f, 0, 0}},
      {0.5f, {0, 0.5f, 0.5f, 0}}, {2, {0, 0, 0.5f, 0.5f}}, {9, {0, 0, 0, 1}}};
  for (const Case1D& c : cases1d) {
    std::vector<float> w(4);
    BlendTree::Weights1D(thresholds, c.x, w);
    for (size_t i = 0; i < 4; ++i)
      EXPECT_NEAR(w[i], c.weights[i], 1e-6f) << "x " << c.x << " clip " << i;
  }
  // Strafe (x) and Speed (y): idle at the centre, walks forward, back, left and right.
  const std::vector<Vector2> positions = {{0, 0}, {0, 1}, {0, -1}, {-1, 0}, {1, 0}};
  struct Case2D {
    Vector2 p;
    std::vector<float> weights;
  };
  // The point (0.5, 0.5) is equally far from idle, forward and right, which get a third each,
  // while back and left get nothing. A point beyond a clip, such as (0, -2), gives that clip the
  // full weight.
  const Case2D cases2d[] = {
      {{0, 0}, {1, 0, 0, 0, 0}},          {{0, 1}, {0, 1, 0, 0, 0}},
      {{0, 0.5f}, {0.5f, 0.5f, 0, 0, 0}}, {{1, 0}, {0, 0, 0, 0, 1}},
      {{0, -2}, {0, 0, 1, 0, 0}},         {{0.5f, 0.5f}, {1 / 3.0f, 1 / 3.0f, 0, 0, 1 / 3.0f}}};
  for (const Case2D& c : cases2d) {
    std::vector<float> w(5);
    BlendTree::Weights2D(positions, c.p, w);
    float sum = 0;
    for (size_t i = 0; i < 5; ++i) {
      EXPECT_NEAR(w[i], c.weights[i], 1e-5f) << "at " << c.p.x << "," << c.p.y << " clip " << i;
      sum += w[i];
    }
    EXPECT_NEAR(sum, 1, 1e-5f);
  }
}

}  // namespace
}  // namespace rb
