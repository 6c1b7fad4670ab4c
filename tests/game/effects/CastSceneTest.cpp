/*
 * Runs the game's real cast scene, models and manifest, so a change to that content can fail these
 * tests just as a change to the code can. The fixture links the model and animator folders into
 * the test's own content directory and copies the scene in when a test asks for it. Two tests look
 * at the posed result, the rider on the horse and the pieces the fighters wear. The last one loads
 * small inline scenes with broken references and expects a single log line for each.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include "engine/anim/Animator.h"

#include "tests/support/GameFixture.h"

namespace rb {
namespace {

// The shipped cast scene with the shipped models, controllers and model manifest.
class CastSceneTest : public test::GameFixture {
 protected:
  void SetUp() override {
    // Set before the base set-up so that it is in place for whatever that builds. The links below
    // need contentDir_ and therefore come after it.
    frameTime = 1.0 / 60;
    GameFixture::SetUp();
    const std::filesystem::path content(RB_CONTENT_DIR);
    for (const char* folder : {"models", "animators"}) {
      std::filesystem::create_directory_symlink(content / folder, contentDir_ / folder);
    }
  }
  void LoadCast() {
    // copy_file neither creates folders nor overwrites by default, so the scenes folder must
    // already exist and LoadCast can run once per content directory.
    std::filesystem::copy_file(std::filesystem::path(RB_CONTENT_DIR) / "scenes" / "cast.json",
                               contentDir_ / "scenes" / "cast.json");
    ASSERT_TRUE(engine_->scenes().LoadScene("cast")) << engine_->failure();
  }
};

TEST_F(CastSceneTest, TheRiderFollowsTheHorsesBackBoneAsTheHorseWalksInPlace) {
  LoadCast();
  Frames(1);
  GameObject* horse = Find("Village/Horse");
  GameObject* back = Find("Village/Horse/horse/root/Hips/back");
  GameObject* rider = Find("Village/Horse/horse/root/Hips/back/Rider");
  ASSERT_TRUE(horse && back && rider);
  EXPECT_EQ(horse->GetComponent<Animator>()->CurrentState(), "Walk");
  EXPECT_EQ(rider->GetComponent<Animator>()->CurrentState(), "Ride");
  const Vector3 horseAt = horse->transform().position();
  const Vector3 offset(0, 0.1f, 0);  // the manifest's riderOffset, in the horse's frame
  // Both start beyond any real height, so the first frame sets them.
  float lowest = 1e9f, highest = -1e9f;
  for (int frame = 0; frame < 60; ++frame) {  // one walk cycle
    Frames(1);
    // The offset is turned by the horse's rotation only; the bone supplies just its position. The
    // seat is worked out again after each frame's animation, so a rider lagging behind by a frame
    // would miss it while the bone moves.
    const Vector3 seat = back->transform().position() + horse->transform().rotation() * offset;
    EXPECT_LT(glm::distance(rider->transform().position(), seat), 1e-4f) << frame;
    // Upright and facing the way the horse faces whatever the bone's own frame.
    EXPECT_GT(glm::dot(rider->transform().up(), Vector3(0, 1, 0)), 0.95f) << frame;
    // For unit vectors a dot product of 0.95 is an angle of about 18 degrees. That leaves room for
    // the riding pose to lean, but not for a rider turned along the bone's axes.
    EXPECT_GT(glm::dot(rider->transform().forward(), horse->transform().forward()), 0.95f);
    lowest = std::min(lowest, seat.y);
    highest = std::max(highest, seat.y);
  }
  // Without real movement the distance checks above would prove little, so the seat has to rise
  // and fall by more than 0.01.
  EXPECT_GT(highest - lowest, 0.01f) << "the back bone bobs, and the rider with it";
  EXPECT_EQ(horse->transform().position(), horseAt) << "root motion is off";
}

TEST_F(CastSceneTest, EachFighterWearsOnlyTheManifestsDefaultPieces) {
  LoadCast();
  Frames(1);
  // The expected outfits are read from the manifest itself, so new default pieces need no change
  // here.
  std::ifstream in(std::string(RB_CONTENT_DIR) + "/models/manifest.json");
  const nlohmann::json manifest = nlohmann::json::parse(in);
  int fighters = 0;
  for (const nlohmann::json& entry : manifest["models"]) {
    if (entry["kind"] != "fighter") continue;
    ++fighters;
    const std::string name = entry["name"].get<std::string>();
    SCOPED_TRACE(name);
    GameObject* fighter = Find("Fighters/" + name);
    ASSERT_NE(fighter, nullptr);
    // The one child is the model, and its children are the pieces examined below.
    ASSERT_EQ(fighter->transform().childCount(), 1);
    const std::set<std::string> worn(entry["worn"].begin(), entry["worn"].end());
    std::set<std::string> shown;
    for (Transform* piece : fighter->transform().GetChild(0)->children()) {
      if (piece->gameObject().activeSelf()) shown.insert(piece->gameObject().name());
    }
    // Holds the bones and is active beside the pieces, but is not something worn.
    shown.erase("root");
    EXPECT_EQ(shown, worn);
  }
  // Keeps the loop from passing without having checked anything, for instance if the kind were
  // renamed. It has to change when a fighter is added to the manifest.
  EXPECT_EQ(fighters, 6);
}

// Scene data that names what is not there: one line each, and the object left as it was.
TEST_F(CastSceneTest, AMissingBoneTargetOrManifestEntryIsOneLine) {
  // The components text is pasted into Probe's component list, so it may hold several objects
  // separated by commas.
  struct Case {
    const char* components;
    const char* logged;
  };
  // The second row's target is the real horse and only the last step of the bone path is wrong, so
  // it reaches the bone lookup. The fourth has a Model and so gets past the check that stops the
  // third.
  const Case cases[] = {
      {R"({"type": "ParentToBone", "bone": "horse/root"})",
       "ParentToBone on 'Probe' has no target"},
      {R"({"type": "ParentToBone", "target": 1, "bone": "horse/root/Hips/wing"})",
       "'Horse' has no bone 'horse/root/Hips/wing'"},
      {R"({"type": "ManifestOutfit"})", "ManifestOutfit on 'Probe' has no Model to dress"},
      {R"({"type": "Model", "model": "village/unicorn.glb"}, {"type": "ManifestOutfit"})",
       "the model manifest lists no 'village/unicorn.glb'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.components);
    log_.Clear();
    // Horse has id 1 because the bone row targets that id. Probe stands at x = 5, so being moved
    // to a bone or back to the origin would show.
    ASSERT_TRUE(LoadSceneText(std::string(R"({"objects": [
      {"id": 1, "name": "Horse", "components": [{"type": "Model", "model": "village/horse.glb"}]},
      {"id": 2, "name": "Probe", "position": [5, 0, 0], "components": [)") +
                              c.components + "]}]}"))
        << engine_->failure();
    Frames(1);
    EXPECT_EQ(log_.Count(c.logged), 1);
    ASSERT_NE(Find("Probe"), nullptr);
    EXPECT_EQ(Find("Probe")->transform().position(), Vector3(5, 0, 0));
  }
}

}  // namespace
}  // namespace rb
