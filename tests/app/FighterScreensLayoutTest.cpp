#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/GameObject.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiOrder.h"

#include "fighting/CharacterSelectionScreen.h"

#include "game/fighters/CustomizationManager.h"

#include "app/Application.h"

namespace rb {
namespace {

constexpr const char* kSelection = "Canvas/CharacterSelection";
constexpr int kRoster = 6;

// The fighter screens of the shipped main scene as a player sees them, in reference pixels (origin
// bottom left): the game runs headless, and the 3D models are projected through the camera that
// draws them.
class FighterScreensLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CommandLine cl;
    cl.headless = true;
    cl.scene = "main";
    cl.adsProfile = "nofill";  // no full-screen ad over the screens
    dataDir_ = std::filesystem::temp_directory_path() /
               ("rb-fighter-layout-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dataDir_);
    cl.dataDir = dataDir_;
    app_ = std::make_unique<Application>(cl);
    ASSERT_TRUE(app_->Start());
    Run(0.2);
  }
  void TearDown() override {
    if (app_) app_->Shutdown();
    app_.reset();
    std::filesystem::remove_all(dataDir_);
  }

  void Run(double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60 + 0.5); ++frame) app_->StepFrame();
  }
  GameObject* Find(const std::string& path) { return app_->engine().world().FindByPath(path); }
  void Press(const std::string& path, double wait = 1.2) {
    GameObject* object = Find(path);
    ASSERT_NE(object, nullptr) << path;
    ASSERT_TRUE(object->GetComponent<Button>()->Press()) << path;
    Run(wait);
  }
  CharacterSelectionScreen& Selection() {
    return *Find(kSelection)->GetComponent<CharacterSelectionScreen>();
  }
  // Career level 1 on a fresh store (so the first-play tip shows), with Brann owned and browsed,
  // so both browse arrows and the upgrade controls show.
  void ToCareerSelectionOnBrann() {
    PlayerPrefs::SetInt("u1", 1);
    PlayerPrefs::SetInt("lastSelecetedCharacter", 1);
    Press("Canvas/MainMenu/CareerButton");
    Press("Canvas/StageSelection/LevelMap/Levels/World0/Level1");
    ASSERT_TRUE(Find(kSelection)->activeInHierarchy());
  }

  // The screen rectangle of every active mesh under `root`, seen by `camera`.
  Rect ShownRect(GameObject& root, const Camera& camera) {
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    auto add = [&](const Vector3& world) {
      const Vector3 shown = camera.WorldToScreenPoint(world);
      minX = std::min(minX, shown.x);
      maxX = std::max(maxX, shown.x);
      minY = std::min(minY, shown.y);
      maxY = std::max(maxY, shown.y);
    };
    for (MeshRenderer* renderer : root.GetComponentsInChildren<MeshRenderer>(false)) {
      const Mesh& mesh = Primitive(renderer->meshName());
      const Matrix4& toWorld = renderer->transform().localToWorld();
      for (int corner = 0; corner < 8; ++corner) {
        const Vector3 lo = mesh.BoundsMin(), hi = mesh.BoundsMax();
        const Vector3 local{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y,
                            corner & 4 ? hi.z : lo.z};
        add(Vector3(toWorld * Vector4(local, 1)));
      }
    }
    // A skinned mesh covers its bones, each with a margin of flesh around it.
    constexpr float kFlesh = 0.1f;
    for (SkinnedMeshRenderer* renderer : root.GetComponentsInChildren<SkinnedMeshRenderer>(false)) {
      for (const Ref<Transform>& bone : renderer->bones()) {
        if (!bone) continue;
        for (int corner = 0; corner < 8; ++corner) {
          add(bone->position() + Vector3(corner & 1 ? kFlesh : -kFlesh,
                                         corner & 2 ? kFlesh : -kFlesh,
                                         corner & 4 ? kFlesh : -kFlesh));
        }
      }
    }
    return {minX, minY, maxX - minX, maxY - minY};
  }
  // The screen rectangle of a fighter's head: a 0.3 m box from its head bone up, seen by
  // `camera`.
  static Rect HeadRect(GameObject& model, const Camera& camera) {
    for (Transform* part : model.GetComponentsInChildren<Transform>(true)) {
      if (part->gameObject().name() != "Head") continue;
      float minX = std::numeric_limits<float>::max(), minY = minX;
      float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
      for (int corner = 0; corner < 8; ++corner) {
        const Vector3 at = part->position() + Vector3(corner & 1 ? 0.15f : -0.15f,
                                                      corner & 2 ? 0.3f : 0.0f,
                                                      corner & 4 ? 0.15f : -0.15f);
        const Vector3 shown = camera.WorldToScreenPoint(at);
        minX = std::min(minX, shown.x);
        maxX = std::max(maxX, shown.x);
        minY = std::min(minY, shown.y);
        maxY = std::max(maxY, shown.y);
      }
      return {minX, minY, maxX - minX, maxY - minY};
    }
    ADD_FAILURE() << model.name() << " has no head";
    return {};
  }
  const Mesh& Primitive(const std::string& name) {
    auto& mesh = primitives_[name];
    if (!mesh) {
      std::string error;
      mesh = MeshLibrary::Build(name, error);
      EXPECT_NE(mesh, nullptr) << error;
    }
    return *mesh;
  }
  static Rect CanvasRect(GameObject& object) {
    return object.GetComponent<RectTransform>()->CanvasRect();
  }
  static bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
  }
  static std::string Show(const Rect& r) {
    return fmt::format("[{:.0f}..{:.0f} x {:.0f}..{:.0f}]", r.x, r.x + r.width, r.y,
                       r.y + r.height);
  }
  // The active, interactable buttons of the UI under `root`, in draw order.
  std::vector<GameObject*> ButtonsUnder(GameObject& root) {
    std::vector<GameObject*> buttons;
    UiOrder order;
    for (const UiElement& element : order.Refresh(app_->engine().world())) {
      const Button* button = element.object->GetComponent<Button>();
      if (!button || !button->interactable || !element.layout) continue;
      for (Transform* t = &element.object->transform(); t; t = t->parent()) {
        if (t == &root.transform()) {
          buttons.push_back(element.object);
          break;
        }
      }
    }
    return buttons;
  }
  // The fighters' models face +Z: how far (degrees) `model` is turned away from `camera`.
  static float TurnedAway(GameObject& model, const Camera& camera) {
    Vector3 facing = model.transform().rotation() * Vector3(0, 0, 1);
    Vector3 toCamera = camera.transform().position() - model.transform().position();
    facing.y = toCamera.y = 0;
    return glm::degrees(std::acos(glm::dot(glm::normalize(facing), glm::normalize(toCamera))));
  }

  std::filesystem::path dataDir_;
  std::unique_ptr<Application> app_;
  std::map<std::string, std::shared_ptr<Mesh>> primitives_;
};

// Both fighters of the fighter screen, the fighter being dressed and the main menu's fighter are
// turned towards the camera that shows them (within 60 degrees), whichever fighter it is.
TEST_F(FighterScreensLayoutTest, TheFightersFaceTheCamera) {
  const Camera* menuCamera =
      Find("Canvas/MainMenu/FighterStand/MenuCamera")->GetComponent<Camera>();
  GameObject* menuStand = Find("Canvas/MainMenu/FighterStand/MenuFighter");
  ASSERT_EQ(menuStand->transform().childCount(), 1);
  EXPECT_LT(TurnedAway(menuStand->transform().GetChild(0)->gameObject(), *menuCamera), 60)
      << "main menu";
  ToCareerSelectionOnBrann();
  const Camera* camera = Find("FightingFramework")->GetComponent<Camera>();
  for (int position = 0; position < kRoster; ++position) {
    Selection().SetCursor(0, position);
    Selection().SetCursor(1, position);
    Run(0.1);
    for (const char* stand : {"SelectionStands/Player1Stand", "SelectionStands/Player2Stand"}) {
      GameObject& model = Find(stand)->transform().GetChild(0)->gameObject();
      EXPECT_LT(TurnedAway(model, *camera), 60) << stand << " " << model.name();
    }
  }
  Selection().SetCursor(0, 1);
  Run(0.1);
  Press(std::string(kSelection) + "/SelectionControls/CustomizeButton");
  GameObject* dressed = Find("Customize/SpawnPoint/Brann");
  ASSERT_NE(dressed, nullptr);
  EXPECT_LT(TurnedAway(*dressed, *Find("Customize/CustomizeCamera")->GetComponent<Camera>()), 60);
}

// No two controls of the fighter screen lie on each other (the browse arrows, the upgrade
// buttons, the roster tiles, the first-play tip's Go!, FIGHT, Customize ...).
TEST_F(FighterScreensLayoutTest, NoTwoControlsOfTheFighterScreenOverlap) {
  ToCareerSelectionOnBrann();
  const std::vector<GameObject*> buttons = ButtonsUnder(*Find(kSelection));
  ASSERT_GE(buttons.size(), 8u);
  for (size_t a = 0; a < buttons.size(); ++a) {
    for (size_t b = a + 1; b < buttons.size(); ++b) {
      const Rect ra = CanvasRect(*buttons[a]), rb = CanvasRect(*buttons[b]);
      EXPECT_FALSE(Overlap(ra, rb)) << buttons[a]->name() << " " << Show(ra) << " and "
                                    << buttons[b]->name() << " " << Show(rb);
    }
  }
}

// Every fighter stands clear of the roster's tiles and cursor frames, the first-play tip and
// every control, on either stand.
TEST_F(FighterScreensLayoutTest, TheFightersStandClearOfTheRosterTheTipAndTheControls) {
  ToCareerSelectionOnBrann();
  const Camera& camera = *Find("FightingFramework")->GetComponent<Camera>();
  for (int position = 0; position < kRoster; ++position) {
    Selection().SetCursor(0, position);
    Selection().SetCursor(1, position);
    Run(0.1);
    std::vector<GameObject*> covers = ButtonsUnder(*Find(kSelection));
    for (const char* path : {"Player1Cursor", "Player2Cursor", "Highlight", "Player1Stats",
                             "Player2Stats", "Player1Name", "Player2Name"}) {
      covers.push_back(Find(std::string(kSelection) + "/" + path));
    }
    for (const char* stand : {"SelectionStands/Player1Stand", "SelectionStands/Player2Stand"}) {
      GameObject& model = Find(stand)->transform().GetChild(0)->gameObject();
      const Rect shown = ShownRect(model, camera);
      for (GameObject* cover : covers) {
        if (!cover->activeInHierarchy()) continue;
        EXPECT_FALSE(Overlap(shown, CanvasRect(*cover)))
            << model.name() << " on " << stand << " " << Show(shown) << " under " << cover->name()
            << " " << Show(CanvasRect(*cover));
      }
    }
  }
}

// The first-play tip is drawn under the purchase dialogs: a click where its Go! is reaches the
// dialog, not Go!. And the keys start on FIGHT, not on the tip's Go!.
TEST_F(FighterScreensLayoutTest, TheTipStaysUnderTheDialogsAndTheFocusStartsOnFight) {
  ToCareerSelectionOnBrann();
  GameObject* go = Find(std::string(kSelection) + "/Highlight/GoButton");
  ASSERT_TRUE(go->activeInHierarchy());
  UiEventSystem* ui = UiEventSystem::Current();
  ASSERT_NE(ui, nullptr);
  ASSERT_NE(ui->selected(), nullptr);
  EXPECT_EQ(ui->selected()->gameObject().name(), "StartButton");
  Selection().SetCursor(0, 2);  // Rika, not owned
  PlayerPrefs::SetInt("Coins", 5000);
  Run(0.1);
  Press(std::string(kSelection) + "/SelectionControls/BuyButton", 0.1);
  ASSERT_TRUE(Find(std::string(kSelection) + "/ConfirmDialog")->activeInHierarchy());
  const Rect tip = CanvasRect(*go);
  const Button* hit = ui->ButtonAt({tip.x + tip.width / 2, tip.y + tip.height / 2});
  EXPECT_TRUE(hit == nullptr || hit->gameObject().name() != "GoButton");
}

// In every close view of the customization, whichever fighter is dressed, the slot title leaves
// the fighter's head free, and the hairs view shows the whole head.
TEST_F(FighterScreensLayoutTest, TheSlotTitleLeavesTheHeadFreeInTheCloseViews) {
  Find("Canvas/MainMenu")->SetActive(false);
  GameObject* screen = Find("Customize");
  auto* manager = screen->GetComponent<CustomizationManager>();
  const Camera& camera = *Find("Customize/CustomizeCamera")->GetComponent<Camera>();
  const Rect title = CanvasRect(*Find("Customize/Panel/Title"));
  struct View {
    const char* name;
    void (CustomizationManager::*open)();
  };
  const View views[] = {{"hairs", &CustomizationManager::_headCameraView},
                        {"gloves", &CustomizationManager::_glovesCameraView},
                        {"bottoms", &CustomizationManager::_bottomsCameraView},
                        {"shoes", &CustomizationManager::_shoesCameraView}};
  for (int fighter = 0; fighter < kRoster; ++fighter) {
    CustomizationManager::selectedCharacter = fighter;
    screen->SetActive(true);
    Run(0.1);
    ASSERT_NE(manager->g.get(), nullptr);
    GameObject& model = *manager->g;
    for (const View& view : views) {
      (manager->*view.open)();
      Run(1.2);  // past the camera's blend and the pose's cross-fade
      const Rect head = HeadRect(model, camera);
      EXPECT_FALSE(Overlap(head, title)) << model.name() << " " << view.name << ": head "
                                         << Show(head) << ", title " << Show(title);
      if (view.open == &CustomizationManager::_headCameraView) {
        EXPECT_TRUE(head.x >= 0 && head.y >= 0 && head.x + head.width <= 1280 &&
                    head.y + head.height <= 720)
            << model.name() << ": head " << Show(head);
      }
      manager->_mainCameraView(0);
      Run(0.8);
    }
    screen->SetActive(false);
    Run(0.1);
  }
}

}  // namespace
}  // namespace rb
