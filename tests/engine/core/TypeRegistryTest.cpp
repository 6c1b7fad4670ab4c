#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

#include "tests/support/EngineFixture.h"

namespace rb {
namespace {

/// A fighter with a health that never leaves 0..maxHealth and a hit action.
class Fighter : public Behaviour {
 public:
  // A property given a getter alone, such as isDown, becomes read-only.
  static void Register(TypeRegistry& r) {
    r.Register<Fighter>("Fighter")
        .Field("maxHealth", &Fighter::maxHealth)
        .Property("health", &Fighter::health, &Fighter::SetHealth)
        .Property("isDown", &Fighter::isDown)
        .Action("Hit", &Fighter::Hit);
  }
  int health() const { return health_; }
  // The clamp needs maxHealth to be 0 or more. Lowering maxHealth later does not touch the health
  // until the next call here.
  void SetHealth(int value) { health_ = std::clamp(value, 0, maxHealth); }
  bool isDown() const { return health_ == 0; }
  // Goes through the setter, so large damage stops at 0 and negative damage heals up to maxHealth
  // at most.
  void Hit(int damage) { SetHealth(health_ - damage); }
  int maxHealth = 100;

 private:
  int health_ = 100;
};

/// A game-side fighter that adds its own field to the base's.
class Boxer : public Fighter {
 public:
  static void Register(TypeRegistry& r) {
    r.Register<Boxer>("Boxer").Inherit<Fighter>().Field("reach", &Boxer::reach);
  }
  float reach = 1;
};

/// A class with a static of its own and one it works out from it.
struct Ring : Behaviour {
  static inline int bell = 1;
  static int rounds() { return 3 * bell; }
};

class TypeRegistryTest : public test::EngineFixture {
 protected:
  void RegisterTypes(TypeRegistry& r) override {
    EngineFixture::RegisterTypes(r);
    // Must come before Boxer, whose Inherit throws when the base is not registered.
    Fighter::Register(r);
    Boxer::Register(r);
  }
};

TEST_F(TypeRegistryTest, ADerivedClassShowsTheBasesFieldsPropertiesAndActions) {
  const TypeInfo* boxer = registry_.Find("Boxer");
  const TypeInfo* fighter = registry_.Find("Fighter");
  ASSERT_NE(boxer, nullptr);
  ASSERT_NE(fighter, nullptr);
  EXPECT_TRUE(boxer->Is(*fighter));
  EXPECT_FALSE(fighter->Is(*boxer));
  for (const char* name : {"maxHealth", "health", "isDown", "reach"}) {
    EXPECT_NE(boxer->FindField(name), nullptr) << name;
  }
  EXPECT_TRUE(boxer->FindField("isDown")->readOnly());
  ASSERT_NE(boxer->FindAction("Hit"), nullptr);

  // The base's entries work on the derived object, loaded from a scene and called as actions.
  ASSERT_TRUE(LoadSceneText(R"({"objects": [{"id": 1, "name": "B", "components": [
    {"type": "Boxer", "health": 250, "maxHealth": 120, "reach": 1.5}]}]})"))
      << engine_->failure();
  auto* b = Find("B")->GetComponent<Boxer>();
  ASSERT_NE(b, nullptr);
  // The scene lists health first, and against the default maximum of 100 it would have become 100.
  // Getting 120 shows that maxHealth was applied before it.
  EXPECT_EQ(b->health(), 120) << "the setter clamps against the max set in the same component";
  EXPECT_FLOAT_EQ(b->reach, 1.5f);
  // 120 - 200 is clamped to 0, which makes isDown true.
  boxer->FindAction("Hit")->call(*b, ActionArg(200));
  EXPECT_EQ(boxer->FindField("isDown")->text(*b), "true");
}

// A class's statics: a variable of its own, and a value it works out from state kept elsewhere
// (a view); each shows its source as it is now, and a name is registered once.
TEST_F(TypeRegistryTest, AStaticShowsItsVariableOrTheValueItsFunctionWorksOut) {
  TypeRegistry r;
  r.Register<Ring>("Ring").Static("bell", &Ring::bell).Static("rounds", &Ring::rounds);
  const TypeInfo* ring = r.Find("Ring");
  ASSERT_NE(ring, nullptr);
  ASSERT_NE(ring->FindStatic("bell"), nullptr);
  ASSERT_NE(ring->FindStatic("rounds"), nullptr);
  Ring::bell = 4;
  EXPECT_EQ(ring->FindStatic("bell")->text(), "4");
  EXPECT_EQ(ring->FindStatic("rounds")->text(), "12");
  TypeRegistry twice;
  EXPECT_THROW(
      twice.Register<Ring>("Ring").Static("bell", &Ring::bell).Static("bell", &Ring::rounds),
      std::logic_error);
}

TEST_F(TypeRegistryTest, RegisteringTwiceOrOutOfOrderIsAnErrorNamingTheType) {
  struct Loner : Behaviour {
    int x = 0;
  };
  struct Case {
    const char* label;
    std::function<void(TypeRegistry&)> act;
    const char* expected;
  };
  const Case cases[] = {
      {"same name", [](TypeRegistry& r) { r.Register<Loner>("Fighter"); }, "Fighter"},
      {"same class", [](TypeRegistry& r) { r.Register<Fighter>("Brawler"); }, "Fighter"},
      {"same field name",
       [](TypeRegistry& r) {
         r.Register<Loner>("Loner").Field("x", &Loner::x).Field("x", &Loner::x);
       },
       "Loner.x"},
      {"base not registered",
       [](TypeRegistry&) {
         TypeRegistry fresh;
         Boxer::Register(fresh);
       },
       "Boxer"},
  };
  // The first three cases share one registry, so a refused registration must leave it usable:
  // Loner is turned down as "Fighter" and later registered under its own name.
  for (const Case& c : cases) {
    try {
      c.act(registry_);
      ADD_FAILURE() << c.label << ": no error";
    } catch (const std::logic_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
          << c.label << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace rb
