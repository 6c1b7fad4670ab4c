/*
 * Tests three separate components: the turntable that turns a model by dragging, the stand that
 * shows the last chosen fighter in the main menu, and the binder that gives a virtual camera its
 * targets by tag. Each has its own fixture and a scene kept as JSON text, in which placeholders
 * are replaced before loading. The menu and camera scenes start with their object inactive, so a
 * test can prepare stored values before the component starts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"

#include "engine/anim/Animator.h"
#include "engine/store/PlayerPrefs.h"

#include "vcam/VirtualCamera.h"

#include "game/fighters/CamGetPlayer.h"
#include "game/fighters/CharacterProperties.h"
#include "game/fighters/MainMenuCharacter.h"
#include "game/fighters/RotateFighter.h"

#include "tests/support/GameFixture.h"

namespace rb {
namespace {

using test::GameFixture;

// A main camera at the origin looking along +Z at the turntable 10 m ahead (the screen
// centre); the model stands on the turntable.
constexpr const char* kTurntable = R"({"objects": [
  {"id": 1, "name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"id": 2, "name": "Turntable", "position": [0, 0, 10], "components": [
    {"type": "BoxCollider", "size": [2, 2, 2]}, {"type": "RotateFighter", "g": 3}]},
  {"id": 3, "name": "Model", "parent": 2}]})";

// Feeds pointer input one frame at a time and reads the model's resulting heading.
class RotateFighterTest : public GameFixture {
 protected:
  // Moves the pointer and runs one frame. A button value of 1 also queues a press and 0 a release;
  // the default -1 only moves. The position is set first, so a press takes place at the new point.
  void Pointer(float x, float y, int button = -1) {
    engine_->input().SetPointer(Vector2(x, y));
    if (button >= 0) engine_->input().QueuePointerButton(0, button == 1);
    Frames(1);
  }
  // The angle of the model's forward axis around the vertical: 0 along +Z and positive towards +X,
  // so a forward of (1, 0, 0) gives 90.
  float Yaw() {
    const Vector3 forward = Find("Turntable/Model")->transform().forward();
    return glm::degrees(std::atan2(forward.x, forward.z));
  }
};

// Both axes add up with the sign reversed: yaw = -(dx + dy) / 10. So 100 px right gives -10, 50 px
// left gives 5 and 40 px up gives -4.
TEST_F(RotateFighterTest, ADragTurnsTheModelByATenthOfADegreePerPixel) {
  struct Case {
    std::string name;
    float dx, dy, yaw;
    bool onModel;
  };
  const Case cases[] = {
      {"100 px right", 100, 0, -10, true},
      {"50 px left", -50, 0, 5, true},
      {"40 px up turns as right does", 0, 40, -4, true},
      {"press and release without moving", 0, 0, 0, true},
      {"a press beside the turntable", 100, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The scene is loaded again for each case, so the model starts from yaw 0.
    ASSERT_TRUE(LoadSceneText(kTurntable)) << engine_->failure();
    Frames(1);
    // 640, 360 is the screen centre, over the turntable's collider; x = 40 lies well to the side
    // of it.
    const float x = c.onModel ? 640 : 40, y = 360;
    Pointer(x, y, 1);
    // The drag goes in two steps: each frame turns by the movement since the last.
    Pointer(x + c.dx / 2, y + c.dy / 2);
    Pointer(x + c.dx, y + c.dy);
    // Released at the same point, so this frame has no movement that could turn the model.
    Pointer(x + c.dx, y + c.dy, 0);
    // If the drag were still active, this move would double the turn, to -20 in the first case.
    Pointer(x + 2 * c.dx, y + 2 * c.dy);  // released: no more turning
    EXPECT_NEAR(Yaw(), c.yaw, 1e-3);
    EXPECT_FALSE(Find("Turntable")->GetComponent<RotateFighter>()->isRotating);
  }
}

// NAME and ID are replaced by SetUp. The search is case-sensitive, so "id" and "CharacterId" do
// not match ID. Hair0 starts shown and Hair1 hidden, the reverse of what the clothes test expects.
constexpr const char* kFighter = R"({"objects": [
  {"id": 1, "name": "NAME", "components": [{"type": "Animation"},
    {"type": "CharacterProperties", "CharacterId": ID, "Hairs": [2, 3]}]},
  {"id": 2, "name": "Hair0", "parent": 1},
  {"id": 3, "name": "Hair1", "parent": 1, "active": false}]})";

// The config's story list puts Bruno first; the stand is inside the menu, which opens and
// closes.
constexpr const char* kMenu = R"({"objects": [
  {"id": 1, "name": "Config", "components": [{"type": "FightingConfig", "characters": [
    {"name": "Ayla", "model": "fighter_ayla"}, {"name": "Bruno", "model": "fighter_bruno"}],
    "storyModeCharacters": ["Bruno", "Ayla"]}]},
  {"id": 2, "name": "Menu", "active": false},
  {"id": 3, "name": "Stand", "parent": 2, "position": [4, 0, 2], "components": [
    {"type": "MainMenuCharacter", "animator": "idle"}]}]})";

// Creates two fighters whose roster order, Ayla then Bruno, is the reverse of the story list, so
// mixing up the two kinds of position shows the wrong model.
class MainMenuCharacterTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    for (auto [name, id] : {std::pair{"Ayla", "0"}, std::pair{"Bruno", "1"}}) {
      std::string text = kFighter;
      text.replace(text.find("NAME"), 4, name);
      text.replace(text.find("ID"), 2, id);
      // The file names are lower case to match the model names in the config.
      WriteTemplate("fighter_" + std::string(name == std::string("Ayla") ? "ayla" : "bruno"), text);
    }
    // The folder has to exist before the stream below opens a file in it.
    std::filesystem::create_directories(contentDir_ / "animators");
    std::ofstream(contentDir_ / "animators" / "idle.json")
        << R"({"clips": [{"name": "idle", "length": 1}]})";
    ASSERT_TRUE(LoadSceneText(kMenu)) << engine_->failure();
    Frames(1);
  }
  void OpenMenu() {
    Find("Menu")->SetActive(true);
    Frames(1);
  }
  // Hides the menu without unloading the scene, so the next OpenMenu activates the same stand
  // again.
  void CloseMenu() {
    Find("Menu")->SetActive(false);
    Frames(1);
  }
  // Reads the static member that the stand sets, which may be null.
  GameObject* Shown() { return MainMenuCharacter::currentCharacter.get(); }
};

TEST_F(MainMenuCharacterTest, OpeningTheMenuTwiceShowsOneModel) {
  OpenMenu();
  CloseMenu();
  OpenMenu();
  // A second opening that left the first model in place would give 2 here.
  EXPECT_EQ(FindObjectsOfType<CharacterProperties>(true).size(), 1u);
  ASSERT_NE(Shown(), nullptr);
  EXPECT_EQ(Shown()->transform().parent(), &Find("Menu/Stand")->transform());
  // The stand is at x = 4 and the model has no offset from it.
  EXPECT_FLOAT_EQ(Shown()->transform().position().x, 4);
  const Animator* idle = Shown()->GetComponent<Animator>();
  ASSERT_NE(idle, nullptr);
  EXPECT_EQ(idle->controller, "idle");
  EXPECT_FALSE(idle->applyRootMotion);
}

TEST_F(MainMenuCharacterTest, ShowsTheLastChosenFighterInItsStoredClothes) {
  struct Case {
    int stored;
    std::string name;
    bool clamped;
  };
  // List positions of the story list: Bruno, Ayla.
  const Case cases[] = {
      {0, "Bruno", false}, {1, "Ayla", false}, {5, "Ayla", true}, {-3, "Bruno", true}};
  // Clothes are stored by CharacterId, not by story position: key 0 is Ayla's and key 1 Bruno's.
  // Both are set so that each case expects Hair1.
  PlayerPrefs::SetInt("_hairs0", 1);
  PlayerPrefs::SetInt("_hairs1", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Cleared so that the count below covers this case alone.
    log_.Clear();
    PlayerPrefs::SetInt(MainMenuCharacter::kLastSelectedKey, c.stored);
    OpenMenu();
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->name(), c.name);
    EXPECT_TRUE(Shown()->transform().Find("Hair1")->gameObject().activeSelf());
    EXPECT_FALSE(Shown()->transform().Find("Hair0")->gameObject().activeSelf());
    // An index outside the list is clamped and logged once: 5 becomes 1, which is Ayla, and -3
    // becomes 0, which is Bruno.
    EXPECT_EQ(log_.Count("is outside the 2 fighters"), c.clamped ? 1 : 0);
    CloseMenu();
  }
}

// Two tagged objects to bind to, and a camera (inactive until a test starts it) carrying the
// binder.
constexpr const char* kCameraScene = R"({"objects": [
  {"id": 1, "name": "Player", "tag": "Player", "position": [1, 0, 0]},
  {"id": 2, "name": "Head", "tag": "Head", "position": [1, 2, 0]},
  {"id": 3, "name": "Cam", "active": false, "components": [{"type": "VirtualCamera"},
    {"type": "CamGetPlayer", "follow": "FOLLOW", "look": "Head", "x": true,
     "refpos": [0, 3, -5], "refrotation": [10, 20, 0]}]}]})";

// Starts the binder with a chosen follow tag; the look tag is "Head" throughout.
class CamGetPlayerTest : public GameFixture {
 protected:
  // Replaces the upper-case FOLLOW, which the lower-case key does not match, then activates the
  // camera object so that the binder starts with the scene complete.
  void Start(const std::string& follow) {
    std::string scene = kCameraScene;
    scene.replace(scene.find("FOLLOW"), 6, follow);
    ASSERT_TRUE(LoadSceneText(scene)) << engine_->failure();
    Find("Cam")->SetActive(true);
    Frames(1);
  }
  VirtualCamera& camera() { return *Find("Cam")->GetComponent<VirtualCamera>(); }
};

TEST_F(CamGetPlayerTest, BindsTheTaggedObjectsAndPlacesTheCamera) {
  Start("Player");
  EXPECT_EQ(camera().follow.get(), &Find("Player")->transform());
  EXPECT_EQ(camera().lookAt.get(), &Find("Head")->transform());
  const CamGetPlayer& binder = *Find("Cam")->GetComponent<CamGetPlayer>();
  EXPECT_EQ(binder.vCam.get(), &camera());
  EXPECT_EQ(binder.gFollowPoint.get(), Find("Player"));
}

// The old object gives up the tag before the new one takes it, so at most one object carries
// "Player" at a time.
TEST_F(CamGetPlayerTest, RebindsAReplacedObjectAndKeepsTargetsWhenNothingIsFound) {
  Start("Player");
  // A new fighter takes the tag: the next physics step follows it.
  Find("Player")->SetTag("Untagged");
  GameObject& next = CreateGameObject("NewPlayer");
  next.SetTag("Player");
  RunFor(0.05);
  EXPECT_EQ(camera().follow.get(), &next.transform());
  // Nothing tagged any more: the target stays.
  next.SetTag("Untagged");
  // Physics steps go on searching for the tag here; finding nothing must not clear the target.
  RunFor(0.05);
  EXPECT_EQ(camera().follow.get(), &next.transform());
}

TEST_F(CamGetPlayerTest, AnEmptyTagKeepsTheCamerasOwnTarget) {
  Start("");
  EXPECT_EQ(camera().follow.get(), nullptr);
  // refpos is (0, 3, -5), so the camera is placed even though it has nothing to follow.
  const Vector3 placed = Find("Cam")->transform().position();
  EXPECT_NEAR(placed.y, 3, 1e-4);
  EXPECT_NEAR(placed.z, -5, 1e-4);
  // Set by hand, as another script might do. The binder must leave it alone while physics steps
  // run, and the look target is still bound through its own tag.
  camera().follow = &Find("Head")->transform();
  RunFor(0.05);
  EXPECT_EQ(camera().follow.get(), &Find("Head")->transform());
  EXPECT_EQ(camera().lookAt.get(), &Find("Head")->transform());
}

}  // namespace
}  // namespace rb
