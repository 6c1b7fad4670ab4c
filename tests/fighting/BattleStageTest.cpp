#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/DebugLines.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include "engine/anim/Animation.h"
#include "engine/assets/AssetCache.h"
#include "engine/assets/Template.h"
#include "engine/model/Model.h"
#include "engine/model/ModelManifest.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include "fighting/BattleCamera.h"
#include "fighting/BattleSession.h"
#include "fighting/BattleStage.h"
#include "fighting/FighterPose.h"
#include "fighting/FightingConfig.h"
#include "fighting/FightingFramework.h"

#include "tests/fighting/FightingFixture.h"
#include "tests/fighting/FightingScene.h"

namespace rb {
namespace {

namespace fs = std::filesystem;
using namespace fighting;

// The framework's test scene with the shipped battle content and fighter templates, Kaede and
// Brann on the roster, and a BattleStage with its camera and sparks next to the screens.
class BattleStageTest : public test::FightingFixture {
 protected:
  void SetUp() override {
    FightingFixture::SetUp();
    fs::copy_file(fs::path(RB_CONTENT_DIR) / "battle.json", contentDir_ / "battle.json");
    fs::copy(fs::path(RB_CONTENT_DIR) / "fighters", contentDir_ / "fighters");
    fs::copy(fs::path(RB_CONTENT_DIR) / "models", contentDir_ / "models",
             fs::copy_options::recursive);
    CopyShippedTemplates();
    ASSERT_TRUE(LoadSceneText(test::kFightingScene));
    Frames(1);
    session = Find("Canvas/Battle/Session")->GetComponent<BattleSession>();
    framework().battleSession = session;
    for (const char* name : {"Kaede", "Brann"}) {
      CharacterEntry entry;
      entry.name = name;
      std::string error;
      const std::string file = name == std::string("Kaede") ? "skinned_kaede" : "skinned_brann";
      entry.model = Template::Load(engine_->assets(), file, error);
      ASSERT_TRUE(entry.model) << error;
      config().characters.push_back(entry);
    }
    config().player1Choice = "Kaede";
    config().player2Choice = "Brann";

    GameObject& root = engine_->world().CreateGameObject("Stage3D");
    GameObject& camera = engine_->world().CreateGameObject("Camera", &root.transform());
    camera.SetTag("MainCamera");
    camera.AddComponent<Camera>().fieldOfView = 40;
    auto particles = [&](const char* name) {
      GameObject& object = engine_->world().CreateGameObject(name, &root.transform());
      auto& system = object.AddComponent<ParticleSystem>();
      system.playOnAwake = false;
      return &system;
    };
    stage = &root.AddComponent<BattleStage>();
    stage->session = session;
    stage->battleCamera = &camera.AddComponent<BattleCamera>();
    stage->sparks = particles("Sparks");
    stage->heavySparks = particles("HeavySparks");
    stage->blockSparks = particles("BlockSparks");
    camera.SetActive(false);
  }
  // The shipped templates as the framework alone can build them: the components of the game's
  // own types (the fighter record, its clothing) are left out; the models keep their template
  // clothing.
  void CopyShippedTemplates() {
    for (const fs::directory_entry& file :
         fs::directory_iterator(fs::path(RB_CONTENT_DIR) / "templates")) {
      nlohmann::json doc = nlohmann::json::parse(std::ifstream(file.path()));
      for (nlohmann::json& object : doc["objects"]) {
        if (!object.contains("components")) continue;
        nlohmann::json kept = nlohmann::json::array();
        for (const nlohmann::json& component : object["components"]) {
          if (registry_.Find(component["type"].get<std::string>())) kept.push_back(component);
        }
        object["components"] = kept;
      }
      std::ofstream(contentDir_ / "templates" / file.path().filename()) << doc.dump();
    }
  }
  FightingFramework& framework() { return *FightingFramework::Current(); }
  /// The model manifest's entry of fighter `side`'s model.
  const ModelManifest::Entry& ManifestOf(size_t side) {
    std::string error;
    manifest_ = AssetCache::Current().Get<ModelManifest>(ModelManifest::kName, error);
    const Model* model = stage->fighterModel(side)->GetComponent<Model>();
    const ModelManifest::Entry* entry = manifest_ && model ? manifest_->Find(model->model) : nullptr;
    if (!entry) throw std::runtime_error("no manifest entry: " + error);
    return *entry;
  }
  std::shared_ptr<ModelManifest> manifest_;
  FightingConfig& config() { return *FightingConfig::Current(); }
  void StartBattle(FightingMode mode) {
    config().mode = mode;
    framework().StartBattle();
    RunFor(0.3);
    ASSERT_TRUE(Find("Canvas/Battle")->activeInHierarchy());
  }
  void SkipIntro() {
    while (session->state()->phase == RoundPhase::Intro) Frames(1);
  }
  /// Walks Kaede into Brann (for `walk` seconds) and presses `key` until an event of `type`
  /// comes, up to 20 tries.
  bool WalkInAndPress(const char* key, BattleEventType type, double walk = 0.8) {
    engine_->input().QueueKey("d", true);
    RunFor(walk);
    engine_->input().QueueKey("d", false);
    for (int tries = 0; tries < 20; ++tries) {
      engine_->input().QueueKey(key, true);
      Frames(1);
      engine_->input().QueueKey(key, false);
      for (int frame = 0; frame < 40; ++frame) {
        for (const BattleEvent& e : session->recentEvents())
          if (e.type == type) return true;
        Frames(1);
      }
    }
    return false;
  }
  /// True when world point `at` shows inside the 1280 × 720 game view.
  static bool OnScreen(const Camera& camera, const Vector3& at) {
    const Vector3 p = camera.WorldToScreenPoint(at);
    return p.z > 0 && p.x >= 0 && p.x <= 1280 && p.y >= 0 && p.y <= 720;
  }
  /// Both fighters' feet and heads (1.75 units up) show inside the game view.
  void ExpectBothFightersOnScreen() {
    const Camera& camera = *stage->battleCamera->GetComponent<Camera>();
    for (size_t side = 0; side < 2; ++side) {
      const Vector3 feet = stage->fighterModel(side)->transform().position();
      EXPECT_TRUE(OnScreen(camera, feet)) << "fighter " << side + 1 << "'s feet";
      EXPECT_TRUE(OnScreen(camera, feet + Vector3(0, 1.75f, 0)))
          << "fighter " << side + 1 << "'s head";
    }
  }
  BattleSession* session = nullptr;
  BattleStage* stage = nullptr;
};

TEST_F(BattleStageTest, PlacesEachFighterBetweenTheLastTwoStatesAtTheStepFraction) {
  struct Case {
    int32_t fromX, fromY, toX, toY;
    float fraction;
    Vector3 expected;
  };
  // 100 stage pixels a world unit; sub-units are 1/1000 of a pixel.
  const Case cases[] = {
      {0, 0, 0, 0, 0.5f, {0, 0, 0}},
      {-240000, 0, -240000, 0, 0.3f, {-2.4f, 0, 0}},
      {100000, 0, 110000, 0, 0.0f, {1.0f, 0, 0}},
      {100000, 0, 110000, 0, 0.5f, {1.05f, 0, 0}},
      {100000, 0, 110000, 0, 1.0f, {1.1f, 0, 0}},
      {50000, 80000, 60000, 100000, 0.25f, {0.525f, 0.85f, 0}},
  };
  // One world unit is 100 × 1000 = 100000 sub-units. In the last row x is 50000 + 0.25 × 10000 =
  // 52500, or 0.525, and y is 80000 + 0.25 × 20000 = 85000, or 0.85. No battle is running: the
  // position depends on the two states and the fraction passed in.
  for (const Case& c : cases) {
    FighterState from, to;
    from.x = c.fromX;
    from.y = c.fromY;
    to.x = c.toX;
    to.y = c.toY;
    const Vector3 at = stage->FighterPosition(from, to, c.fraction);
    EXPECT_NEAR(at.x, c.expected.x, 1e-5f) << c.toX << " at " << c.fraction;
    EXPECT_NEAR(at.y, c.expected.y, 1e-5f) << c.toY << " at " << c.fraction;
    EXPECT_EQ(at.z, 0);
  }
}

TEST_F(BattleStageTest, InAMirrorMatchPlayerTwoWearsTheAlternateColours) {
  // The top the model wears by default (piece 0 of the tops).
  auto chestOf = [&](size_t side) {
    GameObject* model = stage->fighterModel(side);
    for (SkinnedMeshRenderer* r : model->GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
      if (r->gameObject().name().starts_with("Top0_")) return r->materials.at(0).color;
    }
    ADD_FAILURE() << "no top";
    return Color{};
  };
  config().player2Choice = "Kaede";
  StartBattle(FightingMode::Versus);
  ASSERT_NE(stage->fighterModel(1), nullptr);
  EXPECT_EQ(chestOf(1), AlternateColour(chestOf(0)));
  EXPECT_NE(chestOf(1), chestOf(0));
}

TEST_F(BattleStageTest, TheModelsStandWhereTheSessionHasTheFightersAndFaceEachOther) {
  StartBattle(FightingMode::Training);
  SkipIntro();
  engine_->input().QueueKey("d", true);
  for (int frame = 0; frame < 20; ++frame) {
    Frames(1);
    for (size_t side = 0; side < 2; ++side) {
      GameObject* model = stage->fighterModel(side);
      ASSERT_NE(model, nullptr);
      const Vector3 expected =
          stage->FighterPosition(session->previousState().fighters[side],
                                 session->state()->fighters[side], session->stepFraction());
      EXPECT_NEAR(model->transform().position().x, expected.x, 1e-4f);
      EXPECT_NEAR(model->transform().position().y, expected.y, 1e-4f);
      // The model (looking along +Z) looks along +X for a fighter facing right, -X otherwise.
      const Vector3 forward = model->transform().rotation() * Vector3(0, 0, 1);
      EXPECT_NEAR(forward.x, session->state()->fighters[side].facing, 1e-4f);
    }
  }
  engine_->input().QueueKey("d", false);
  EXPECT_GT(stage->fighterModel(0)->transform().position().x, -2.4f) << "walked forward";
}

TEST_F(BattleStageTest, AMoveShowsItsClipWithTheActiveFramesExtended) {
  const FighterContent& kaede = [&]() -> const FighterContent& {
    StartBattle(FightingMode::Training);
    return session->content()->fighters[0];
  }();
  const MoveContent& jab = kaede.moves[static_cast<size_t>(kaede.FindMove("5LP"))];
  // Startup before 1, active frames from 1 to 2 with the first one at 1, recovery after 2.
  for (int frame = 1; frame <= jab.Total(); ++frame) {
    const float t = MovePhaseTime(jab, frame);
    if (frame <= jab.startup) {
      EXPECT_LT(t, 1) << frame;
    } else if (frame <= jab.LastActive()) {
      EXPECT_GE(t, 1) << frame;
      EXPECT_LE(t, 2) << frame;
    } else {
      EXPECT_GT(t, 2) << frame;
      EXPECT_LE(t, 3) << frame;
    }
    if (frame > 1) {
      EXPECT_GT(t, MovePhaseTime(jab, frame - 1)) << "moves on every frame";
    }
  }
  EXPECT_EQ(MovePhaseTime(jab, jab.FirstActive()), 1);
  EXPECT_EQ(MovePhaseTime(jab, jab.Total()), 3);

  // In the running battle the model holds the manifest's jab clip at the move's frame, inside
  // the clip's active part on exactly the move's active frames.
  const ModelManifest::MoveClip& clipOfJab = ManifestOf(0).moves.at("5LP");
  SkipIntro();
  engine_->input().QueueKey("j", true);
  bool sawActive = false;
  for (int frame = 0; frame < 30; ++frame) {
    Frames(1);
    if (frame == 1) engine_->input().QueueKey("j", false);
    const FighterState& f = session->state()->fighters[0];
    if (f.move < 0) continue;
    ASSERT_EQ(stage->fighterClip(0), clipOfJab.clip);
    const AnimationState* clip =
        stage->fighterModel(0)->GetComponent<Animation>()->State(clipOfJab.clip);
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->time, MoveClipTime(MovePhaseTime(jab, f.moveFrame), clipOfJab));
    const bool active = f.moveFrame >= jab.FirstActive() && f.moveFrame <= jab.LastActive();
    const bool inActivePart =
        clip->time >= clipOfJab.activeStart - 1e-5f && clip->time <= clipOfJab.activeEnd + 1e-5f;
    EXPECT_EQ(active, inActivePart) << "move frame " << f.moveFrame << " at " << clip->time;
    sawActive |= active;
  }
  EXPECT_TRUE(sawActive);
  EXPECT_EQ(stage->fighterClip(0), "idle") << "back to the guard once the move is over";
}

// The pose is a function of the state: the jab's active frames show the same joints whether it
// was thrown from the guard or out of a walk back (the blend from the walk is over by then).
TEST_F(BattleStageTest, AStateShowsTheSamePoseWhateverCameBefore) {
  StartBattle(FightingMode::Training);
  SkipIntro();
  const FighterContent& kaede = session->content()->fighters[0];
  const MoveContent& jab = kaede.moves[static_cast<size_t>(kaede.FindMove("5LP"))];
  // The local rotations of every joint of Kaede's model, by the jab's active frames shown.
  auto jabPoses = [&]() {
    std::map<int, std::vector<Quaternion>> poses;
    engine_->input().QueueKey("j", true);
    for (int frame = 0; frame < 40; ++frame) {
      Frames(1);
      if (frame == 1) engine_->input().QueueKey("j", false);
      const FighterState& f = session->state()->fighters[0];
      if (f.move < 0 || f.moveFrame < jab.FirstActive() || f.moveFrame > jab.LastActive()) continue;
      std::vector<Quaternion> joints;
      for (const Transform* t :
           stage->fighterModel(0)->GetComponentsInChildren<Transform>(true)) {
        joints.push_back(t->localRotation());
      }
      poses[f.moveFrame] = joints;
    }
    return poses;
  };
  const auto fromGuard = jabPoses();
  engine_->input().QueueKey("a", true);
  RunFor(0.3);
  engine_->input().QueueKey("a", false);
  const auto fromWalk = jabPoses();
  int compared = 0;
  for (const auto& [moveFrame, joints] : fromGuard) {
    if (!fromWalk.contains(moveFrame)) continue;
    const std::vector<Quaternion>& other = fromWalk.at(moveFrame);
    ASSERT_EQ(other.size(), joints.size());
    for (size_t joint = 0; joint < joints.size(); ++joint) {
      EXPECT_GT(std::abs(glm::dot(other[joint], joints[joint])), 0.99999f)
          << "move frame " << moveFrame << ", joint " << joint;
    }
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

TEST_F(BattleStageTest, ThePoseFollowsTheFightersCondition) {
  StartBattle(FightingMode::Training);
  const FighterContent& content = session->content()->fighters[0];
  struct Case {
    const char* what;
    void (*change)(BattleState&);
    const char* clip;
  };
  const Case cases[] = {
      {"standing", [](BattleState&) {}, "idle"},
      {"walking forward",
       [](BattleState& s) {
         s.fighters[0].facing = 1;
         s.fighters[0].vx = 4000;
       },
       "walk"},
      {"walking forward facing left",
       [](BattleState& s) {
         s.fighters[0].facing = -1;
         s.fighters[0].vx = -4000;
       },
       "walk"},
      {"walking backward",
       [](BattleState& s) {
         s.fighters[0].facing = 1;
         s.fighters[0].vx = -3000;
       },
       "walk_back"},
      {"dashing backward facing left",
       [](BattleState& s) {
         s.fighters[0].facing = -1;
         s.fighters[0].dashFrames = 5;
         s.fighters[0].vx = 6000;
       },
       "walk_back"},
      {"crouching", [](BattleState& s) { s.fighters[0].crouching = 1; }, "crouch"},
      {"airborne", [](BattleState& s) { s.fighters[0].airborne = 1; }, "jump"},
      {"in blockstun", [](BattleState& s) { s.fighters[0].blockstun = 5; }, "block"},
      {"blocking low",
       [](BattleState& s) {
         s.fighters[0].blocking = 1;
         s.fighters[0].crouching = 1;
       },
       "crouchBlock"},
      {"in hitstun", [](BattleState& s) { s.fighters[0].hitstun = 9; }, "hit"},
      {"thrown", [](BattleState& s) { s.fighters[0].thrownFrames = 3; }, "hit"},
      {"knocked down", [](BattleState& s) { s.fighters[0].knockdown = 20; }, "knockdown"},
      {"out of life at the KO",
       [](BattleState& s) {
         s.phase = RoundPhase::Ko;
         s.roundWinner = 1;
         s.fighters[0].life = 0;
       },
       "knockdown"},
      {"winning the round",
       [](BattleState& s) {
         s.phase = RoundPhase::Ko;
         s.roundWinner = 0;
         s.fighters[0].hitstun = 4;
       },
       "victory"},
      {"winning the match",
       [](BattleState& s) {
         s.phase = RoundPhase::MatchOver;
         s.matchWinner = 0;
       },
       "victory"},
      {"stunned in a move",
       [](BattleState& s) {
         s.fighters[0].move = 0;
         s.fighters[0].hitstun = 3;
       },
       "hit"},
  };
  for (const Case& c : cases) {
    BattleState state = *session->state();
    state.phase = RoundPhase::Fight;
    c.change(state);
    const PoseChoice pose = ChoosePose(state, 0, content);
    EXPECT_EQ(pose.clip, c.clip) << c.what;
    EXPECT_FALSE(pose.held) << c.what;
  }
  // The models play the poses by their own clip names.
  const std::pair<const char*, const char*> renamed[] = {
      {"walk", "walk_forward"}, {"walk_back", "walk_back"}, {"crouchBlock", "crouch_block"},
      {"hit", "hit_high"},      {"idle", "idle"},           {"knockdown", "knockdown"}};
  for (const auto& [pose, clip] : renamed) {
    EXPECT_EQ(ModelPose({pose}, ManifestOf(0)), PoseChoice{clip}) << pose;
  }
  // Every clip the state can ask for exists on both models.
  for (size_t side = 0; side < 2; ++side) {
    const Animation* animation = stage->fighterModel(side)->GetComponent<Animation>();
    for (const char* pose : {"idle", "walk", "walk_back", "crouch", "jump", "block", "crouchBlock",
                             "hit", "knockdown", "victory"}) {
      const std::string clip = ModelPose({pose}, ManifestOf(side)).clip;
      EXPECT_NE(animation->Clip(clip), nullptr) << side << " " << clip;
    }
    for (const MoveContent& move : session->content()->fighters[side].moves) {
      const std::string clip = ModelPose({move.name, 1, true}, ManifestOf(side)).clip;
      EXPECT_NE(animation->Clip(clip), nullptr) << side << " " << move.name;
    }
  }
}

TEST_F(BattleStageTest, TheBattleLeavingTheScreenTakesTheModelsAndTheCameraDown) {
  // A single two-second round keeps the match short enough to reach the result screen within the
  // ten seconds run below.
  config().roundTimer = 2;
  config().totalRounds = 1;
  StartBattle(FightingMode::Versus);
  ASSERT_TRUE(stage->isShowing());
  // Ref handles test false once their object is destroyed, which is how the end of the test sees
  // that the models are gone. Raw pointers would be left dangling.
  Ref<GameObject> kaede = stage->fighterModel(0);
  Ref<GameObject> brann = stage->fighterModel(1);
  ASSERT_TRUE(kaede && brann);
  EXPECT_TRUE(stage->battleCamera->gameObject().activeSelf());
  EXPECT_EQ(Camera::main(), stage->battleCamera->GetComponent<Camera>());
  // A pause keeps the battle behind the pause screen.
  framework().Pause();
  Frames(2);
  EXPECT_TRUE(stage->isShowing());
  EXPECT_TRUE(kaede);
  framework().Unpause();
  // Intro, a round of 2 s, the pause after it, the result on screen for 1 s, and the fade.
  RunFor(10);
  ASSERT_TRUE(Find("Canvas/Result")->activeInHierarchy());
  EXPECT_FALSE(stage->isShowing());
  EXPECT_FALSE(kaede);
  EXPECT_FALSE(brann);
  EXPECT_EQ(stage->fighterModel(0), nullptr);
  EXPECT_FALSE(stage->battleCamera->gameObject().activeSelf());
  EXPECT_EQ(Camera::main(), nullptr) << "the menus draw without a camera";
}

// The camera holds still through the round's intro and follows once the fight is on; the
// freeze flag (a debug control's) is nobody else's to change, so a freeze set before the battle
// holds through the fight while the fighters walk.
TEST_F(BattleStageTest, TheCameraWaitsForTheFightAndAFreezeHoldsThroughIt) {
  for (const bool frozen : {false, true}) {
    SCOPED_TRACE(frozen ? "frozen" : "free");
    config().freezeCamera = frozen;
    StartBattle(FightingMode::Training);
    const Transform& camera = stage->battleCamera->transform();
    engine_->input().QueueKey("d", true);
    const Vector3 snapped = camera.position();
    while (session->state()->phase == RoundPhase::Intro) {
      Frames(1);
      ASSERT_EQ(camera.position(), snapped) << "still during the intro";
    }
    RunFor(0.5);
    engine_->input().QueueKey("d", false);
    Frames(1);
    EXPECT_EQ(config().freezeCamera, frozen);
    if (frozen) {
      EXPECT_EQ(camera.position(), snapped);
    } else {
      EXPECT_GT(camera.position().x, snapped.x) << "follows Kaede walking right";
    }
    framework().GoToMainMenu(false);
    Frames(1);
  }
}

TEST_F(BattleStageTest, AHitBurstsSparksAndTheBoxesDrawOnRequest) {
  StartBattle(FightingMode::Training);
  SkipIntro();
  // Walk into the dummy and jab until a hit lands.
  engine_->input().QueueKey("d", true);
  RunFor(0.8);
  engine_->input().QueueKey("d", false);
  bool hit = false;
  // Each try holds the key for one frame and then watches up to 14 more, so there are at most 20 ×
  // 15 = 300 frames. When a hit is seen, the inner loop still runs one more frame before both
  // loops end.
  for (int tries = 0; tries < 20 && !hit; ++tries) {
    engine_->input().QueueKey("j", true);
    Frames(1);
    engine_->input().QueueKey("j", false);
    for (int frame = 0; frame < 14 && !hit; ++frame) {
      for (const BattleEvent& e : session->recentEvents()) hit |= e.type == BattleEventType::Hit;
      Frames(1);
    }
  }
  ASSERT_TRUE(hit);
  EXPECT_GT(stage->sparks->particles().size(), 0u);

  DebugLines& lines = engine_->debugLines();
  // Lines left by earlier frames are cleared first, so the count covers only what the next frame
  // draws.
  lines.Clear();
  Frames(1);
  EXPECT_TRUE(lines.lines().empty()) << "no boxes unless asked";
  stage->showBoxes = true;
  Frames(1);
  // Both hurt boxes, four edges each (and any hit box on top).
  EXPECT_GE(lines.lines().size(), 8u);
  // Every box adds four edges, so two hurt boxes give 8 lines and a hit box on top makes 12. Any
  // other remainder means that a box was drawn incompletely.
  EXPECT_EQ(lines.lines().size() % 4, 0u);
}

// The next round puts the fighters back at their marks: its first frame frames them there, not
// where the knockout left the camera (in the corner Kaede pushed Brann into).
TEST_F(BattleStageTest, TheFirstFrameOfTheNextRoundShowsBothFighters) {
  config().player2IsCpu = false;
  for (CharacterEntry& entry : config().characters)
    if (entry.name == "Brann") entry.lifePoints = 1;  // he falls to the first hit
  StartBattle(FightingMode::Versus);
  SkipIntro();
  ExpectBothFightersOnScreen();
  ASSERT_TRUE(WalkInAndPress("j", BattleEventType::Ko, 4));
  ASSERT_GT(stage->battleCamera->transform().position().x, 2) << "the knockout is in the corner";
  while (session->state()->round == 1) Frames(1);
  ASSERT_EQ(session->state()->phase, RoundPhase::Intro);
  for (size_t side = 0; side < 2; ++side) {
    EXPECT_NEAR(stage->fighterModel(side)->transform().position().x,
                session->state()->fighters[side].x / (100.0f * kSubUnits), 1e-4f)
        << "fighter " << side + 1 << " stands at the round's mark";
    // In that same frame each model is in its guard, not still in the last round's fall or win.
    ASSERT_EQ(stage->fighterClip(side), "idle");
    Animation& animation = *stage->fighterModel(side)->GetComponent<Animation>();
    const AnimationState* idle = animation.State("idle");
    ASSERT_NE(idle, nullptr);
    int compared = 0;
    for (const TransformTrack& track : animation.Clip("idle")->tracks) {
      if (track.property != TrackProperty::LocalRotation || track.path.empty()) continue;
      const Transform* part = stage->fighterModel(side)->transform().Find(track.path);
      ASSERT_NE(part, nullptr) << track.path;
      const Quaternion want = track.SampleRotation(idle->time);
      EXPECT_GT(std::abs(glm::dot(part->localRotation(), want)), 0.9999f)
          << "fighter " << side + 1 << "'s " << track.path << " is not in its guard";
      ++compared;
    }
    EXPECT_GT(compared, 0);
  }
  ExpectBothFightersOnScreen();
}

// With training's frame-data table on, the camera keeps the left of the view (where the table
// sits) clear of both fighters.
TEST_F(BattleStageTest, TheFrameDataTableLeavesTheFightersInView) {
  StartBattle(FightingMode::Training);
  SkipIntro();
  session->training()->options.showFrameData = true;
  stage->battleCamera->followSpeed = 0;  // straight to the framing
  // Mid-screen, up close, Brann pushed into the right corner, and both at the left wall.
  for (const double walk : {0.0, 0.8, 3.0, -1.0}) {
    SCOPED_TRACE(walk);
    if (walk < 0) {
      session->training()->options.position = StartPosition::LeftCorner;
      session->ResetPositions();
    }
    engine_->input().QueueKey("d", true);
    RunFor(std::max(walk, 0.0) + 0.05);
    engine_->input().QueueKey("d", false);
    Frames(1);
    const Camera& camera = *stage->battleCamera->GetComponent<Camera>();
    for (size_t side = 0; side < 2; ++side) {
      const Vector3 feet = stage->fighterModel(side)->transform().position();
      // The whole body, half a unit either side of the feet.
      const float left = camera.WorldToScreenPoint(feet - Vector3(0.5f, 0, 0)).x;
      EXPECT_GT(left, stage->frameDataClearance * 1280) << "fighter " << side + 1;
    }
    ExpectBothFightersOnScreen();
  }
}

// A jump from close range rises above the top of the view at the ground framing: the camera
// rises with it.
TEST_F(BattleStageTest, TheCameraRisesWithAJump) {
  BattleCamera& camera = *stage->battleCamera;
  camera.gameObject().SetActive(true);
  const Camera& view = *camera.GetComponent<Camera>();
  const Vector3 head{0.8f, 1.6f + 1.75f, 0};  // Kaede's head at the top of her jump
  camera.Snap(-0.8f, 0.8f);
  ASSERT_FALSE(OnScreen(view, head)) << "off the top when the camera stays down";
  camera.Snap(-0.8f, 0.8f, 1.6f);
  EXPECT_TRUE(OnScreen(view, head));
  EXPECT_TRUE(OnScreen(view, {-0.8f, 0, 0})) << "the fighter on the ground still shows";
  EXPECT_EQ(camera.FramingFor(-0.8f, 0.8f, 0).position, camera.FramingFor(-0.8f, 0.8f).position)
      << "on the ground nothing rises";
}

// A light hit bursts the sparks, a heavy one the heavy sparks and shakes the camera, a block the
// block burst.
TEST_F(BattleStageTest, SparksShowTheHitsStrengthAndABlockItsOwnBurst) {
  const struct {
    const char* key;
    GuardMode guard;
    BattleEventType event;
    bool shakes;
  } cases[] = {
      // In the order of the systems below: each case bursts its own.
      {"j", GuardMode::None, BattleEventType::Hit, false},
      {"i", GuardMode::None, BattleEventType::Hit, true},
      {"j", GuardMode::All, BattleEventType::Block, false},
  };
  ParticleSystem* const systems[] = {stage->sparks.get(), stage->heavySparks.get(),
                                     stage->blockSparks.get()};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(i);
    StartBattle(FightingMode::Training);
    session->training()->options.guard = c.guard;
    session->ApplyTraining();
    SkipIntro();
    for (ParticleSystem* system : systems) system->Clear();
    ASSERT_TRUE(WalkInAndPress(c.key, c.event));
    Frames(1);
    for (size_t s = 0; s < std::size(systems); ++s)
      EXPECT_EQ(systems[s]->particles().empty(), s != i) << "system " << s;
    EXPECT_EQ(stage->battleCamera->shakeOffset() != Vector3(0), c.shakes);
    framework().GoToMainMenu(false);
    Frames(1);
  }
}

TEST_F(BattleStageTest, TheCameraFramesBothFightersWithinItsLimitsAndHoldsStillWhenFrozen) {
  BattleCamera& camera = *stage->battleCamera;
  camera.gameObject().SetActive(true);
  struct Case {
    float x1, x2;
    float centre, distance;
  };
  // At 40 degrees of vertical view in 16:9 the width seen is 1.293 × the distance; the view
  // spans the fighters' separation plus 1.4 units of margin on each side.
  const float widthPerDistance = 2 * std::tan(std::atan(std::tan(glm::radians(20.0f)) * 16 / 9));
  const Case cases[] = {
      {-1, 1, 0, 4.5f},                                    // close: no nearer than minDistance
      {-2.4f, 2.4f, 0, (4.8f + 2.8f) / widthPerDistance},  // the round's start
      {0, 4, 2, (4 + 2.8f) / widthPerDistance},            // off-centre
      {-6, 6, 0, 9},                                       // far apart: no farther than max
      // In a corner: the centre's limit, and far enough back to show all of the one at the wall
      // (0.6 units either side of the feet).
      {4, 6, 3.5f, 2 * (2.5f + 0.6f) / widthPerDistance},
      {-6, -5.5f, -3.5f, 2 * (2.5f + 0.6f) / widthPerDistance},
  };
  for (const Case& c : cases) {
    const BattleCamera::Framing framing = camera.FramingFor(c.x1, c.x2);
    EXPECT_NEAR(framing.position.x, c.centre, 1e-4f) << c.x1 << " " << c.x2;
    EXPECT_NEAR(-framing.position.z, c.distance, 1e-3f) << c.x1 << " " << c.x2;
    EXPECT_NEAR(framing.lookAt.x, c.centre, 1e-4f);
    EXPECT_EQ(framing.position.y, camera.height);
    EXPECT_EQ(framing.lookAt.z, 0);
  }
  // Wider apart never frames closer.
  for (float gap = 0; gap < 12; gap += 0.5f) {
    EXPECT_LE(camera.FramingFor(-gap / 2, gap / 2).position.z,
              camera.FramingFor(-(gap - 0.5f) / 2, (gap - 0.5f) / 2).position.z + 1e-5f);
  }

  camera.Snap(0, 2);
  const Vector3 snapped = camera.transform().position();
  EXPECT_NEAR(snapped.x, 1, 1e-4f);
  config().freezeCamera = true;
  camera.Frame(-4, 4, 0.5f);
  EXPECT_EQ(camera.transform().position(), snapped) << "frozen: it does not move";
  config().freezeCamera = false;
  camera.Frame(-4, 4, 0.1f);
  const Vector3 eased = camera.transform().position();
  EXPECT_LT(eased.x, snapped.x);
  EXPECT_GT(eased.x, 0) << "eases toward the framing rather than jumping";
  for (int i = 0; i < 200; ++i) camera.Frame(-4, 4, 0.05f);
  EXPECT_NEAR(camera.transform().position().x, 0, 1e-3f);
  EXPECT_NEAR(camera.transform().position().z, camera.FramingFor(-4, 4).position.z, 1e-3f);
}

}  // namespace
}  // namespace rb

namespace rb {
namespace {

// Checks the colour swap used for mirror matches on fixed colours. In the rows that change, each
// channel becomes the largest plus the smallest channel minus itself: for blue that sum is 0.9, so
// 0.1, 0.4, 0.8 turns into 0.8, 0.5, 0.1. The spread between those two channels separates the
// groups: 0.6 and 0.7 turn, while tanned skin at 0.38 stays.
TEST(MirrorMatchColours, SaturatedColoursTurnToTheirComplementOthersStay) {
  struct Case {
    Color in, out;
  };
  const Case cases[] = {
      {{0.8f, 0.2f, 0.2f, 1}, {0.2f, 0.8f, 0.8f, 1}},        // a red top turns teal
      {{0.1f, 0.4f, 0.8f, 0.5f}, {0.8f, 0.5f, 0.1f, 0.5f}},  // blue to orange, alpha kept
      {{0.95f, 0.8f, 0.65f, 1}, {0.95f, 0.8f, 0.65f, 1}},    // pale skin stays
      {{0.77f, 0.55f, 0.39f, 1}, {0.77f, 0.55f, 0.39f, 1}},  // tanned skin stays
      {{0.93f, 0.94f, 0.95f, 1}, {0.93f, 0.94f, 0.95f, 1}},  // white stays
      {{0, 0, 0, 1}, {0, 0, 0, 1}},                          // black stays
  };
  for (const Case& c : cases) {
    const Color got = AlternateColour(c.in);
    EXPECT_NEAR(got.r, c.out.r, 1e-5f);
    EXPECT_NEAR(got.g, c.out.g, 1e-5f);
    EXPECT_NEAR(got.b, c.out.b, 1e-5f);
    // Alpha is compared exactly, since it has to pass through without any arithmetic.
    EXPECT_EQ(got.a, c.out.a);
  }
}

}  // namespace
}  // namespace rb
