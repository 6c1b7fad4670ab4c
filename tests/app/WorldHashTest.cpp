#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fmt/format.h>
#include <string>
#include <typeindex>

#include "engine/ui/Button.h"

#include "app/Application.h"

namespace rb {
namespace {

/// FNV-1a over the text of the world: every object in hierarchy order with its name, tag, active
/// flag, placement, and each component's type and the values of its settable fields and
/// properties.
class WorldHasher {
 public:
  explicit WorldHasher(const TypeRegistry& registry) : registry_(registry) {}

  std::uint64_t Hash(World& world) {
    for (GameObject* root : world.Roots()) Add(*root);
    return hash_;
  }

 private:
  void Add(const GameObject& go) {
    const Transform& t = go.transform();
    Vector3 p = t.localPosition(), s = t.localScale();
    Quaternion q = t.localRotation();
    Mix(go.name() + "|" + go.tag() + "|" + (go.activeSelf() ? "1" : "0"));
    Mix(fmt::format("{:.4f},{:.4f},{:.4f}|{:.4f},{:.4f},{:.4f},{:.4f}|{:.4f},{:.4f},{:.4f}", p.x,
                    p.y, p.z, q.w, q.x, q.y, q.z, s.x, s.y, s.z));
    for (const auto& c : go.components()) {
      const TypeInfo* type = registry_.Find(std::type_index(typeid(*c)));
      if (!type) continue;
      Mix(type->name);
      // The Transform's values are the placement above; queries are derived from the state.
      if (type->cppType == typeid(Transform)) continue;
      for (const FieldInfo& field : type->fields) {
        if (!field.readOnly()) Mix(field.name + "=" + field.text(*c));
      }
    }
    for (Transform* child : t.children()) Add(child->gameObject());
  }
  void Mix(const std::string& text) {
    for (unsigned char ch : text) hash_ = (hash_ ^ ch) * 1099511628211ull;
    hash_ = (hash_ ^ 0xff) * 1099511628211ull;
  }

  const TypeRegistry& registry_;
  std::uint64_t hash_ = 14695981039346656037ull;
};

// The main scene after a fixed seeded run, with a click on the main menu's add-coins button
// half-way. A change that alters what the game does changes this value; when that change is meant,
// run this test, check that the new behaviour is the intended one, and put the printed value here.
constexpr std::uint64_t kMainSceneGolden = 11823715904531642315u;

TEST(WorldHashTest, TheMainSceneRunsTheSameAsRecorded) {
  CommandLine cl;
  cl.headless = true;
  cl.scene = "main";
  cl.seed = 7;
  cl.dataDir =
      std::filesystem::temp_directory_path() / ("rb-world-hash-" + std::to_string(::getpid()));
  std::filesystem::remove_all(*cl.dataDir);
  Application app(cl);
  ASSERT_TRUE(app.Start());
  for (int frame = 0; frame < 600; ++frame) {
    if (frame == 300) {
      GameObject* button = app.engine().world().FindByPath("Canvas/MainMenu/AddCoinsButton");
      ASSERT_NE(button, nullptr);
      ASSERT_TRUE(button->GetComponent<Button>()->Press());
    }
    app.StepFrame();
  }
  std::uint64_t hash = WorldHasher(app.engine().registry()).Hash(app.engine().world());
  app.Shutdown();
  std::filesystem::remove_all(*cl.dataDir);
  EXPECT_EQ(hash, kMainSceneGolden)
      << "The main scene's world state changed. If the change is meant, set kMainSceneGolden in "
      << __FILE__ << " to " << hash << "u.";
}

}  // namespace
}  // namespace rb
