/*
 * Looks fighter records up by roster position and checks them against the shipped content, as well
 * as against small faulty templates. The shipped tests copy templates and models into the test's
 * content directory, then load a scene holding just the configuration object, so the roster is
 * real while the rest of the main scene stays out. A lookup goes from the position to the roster
 * entry, to its model template and to the record on that template's root. One test builds the
 * models too, because what they wear depends on stored indexes that must be written before they
 * start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"

#include "engine/assets/AssetCache.h"
#include "engine/assets/Template.h"
#include "engine/model/Model.h"
#include "engine/store/PlayerPrefs.h"

#include "fighting/FightingConfig.h"

#include "game/fighters/CharacterProperties.h"
#include "game/fighters/ClothingPiece.h"
#include "game/fighters/FighterRecords.h"

#include "tests/support/GameFixture.h"

namespace rb {
namespace {

namespace fs = std::filesystem;

// The shipped fighter templates and a scene holding only the shipped main scene's FightingConfig.
class FighterRecordsTest : public test::GameFixture {
 protected:
  // Must run before anything reads the roster, since config returns the current configuration and
  // dereferences it. The content is copied first because the scene's entries refer to their
  // templates by name.
  void LoadShippedRoster() {
    for (const fs::directory_entry& file :
         fs::directory_iterator(fs::path(RB_CONTENT_DIR) / "templates")) {
      fs::copy_file(file.path(), contentDir_ / "templates" / file.path().filename());
    }
    fs::copy(fs::path(RB_CONTENT_DIR) / "models", contentDir_ / "models",
             fs::copy_options::recursive);
    const nlohmann::json main =
        nlohmann::json::parse(std::ifstream(fs::path(RB_CONTENT_DIR) / "scenes" / "main.json"));
    nlohmann::json scene = {{"objects", nlohmann::json::array()}};
    for (const nlohmann::json& object : main["objects"]) {
      // Keeping the object unchanged preserves the shipped roster order, which is what the lookup
      // by position depends on.
      if (object["name"] == "FightingConfig") scene["objects"].push_back(object);
    }
    ASSERT_TRUE(LoadSceneText(scene.dump()));
    Frames(1);
  }
  const FightingConfig& config() { return *FightingConfig::Current(); }
};

TEST_F(FighterRecordsTest, EveryRosterFighterHasItsRecordOnItsModel) {
  LoadShippedRoster();
  struct Case {
    const char* name;
    int price;
  };
  // Roster order is CharacterId; the starter is free and 1500 buys the second fighter.
  const Case cases[] = {{"Kaede", 0},     {"Brann", 1500}, {"Rika", 2500},
                        {"Dmitri", 4000}, {"Moku", 6000},  {"Vesper", 9000}};
  // A fatal check, as the loop below indexes the roster by the position of each case.
  ASSERT_EQ(config().characters.size(), std::size(cases));
  for (int id = 0; id < static_cast<int>(std::size(cases)); ++id) {
    const Case& c = cases[id];
    SCOPED_TRACE(c.name);
    const CharacterEntry& entry = config().characters[static_cast<size_t>(id)];
    EXPECT_EQ(entry.name, c.name);
    const CharacterProperties* record = FighterRecords::Find(id);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->CharacterId, id);
    EXPECT_EQ(record->Price, c.price);
    // The battle's life is the record's health; the roster entry shows the same.
    EXPECT_EQ(static_cast<int>(record->health), entry.lifePoints);
  }
  // The order matters: the valid lookups must have logged nothing, and the unknown ones below do
  // write to the log.
  EXPECT_FALSE(log_.Contains("FighterRecords"));
  // The roster has positions 0 to 5, so these are the nearest values outside either end.
  for (int unknown : {-1, 6}) {
    EXPECT_EQ(FighterRecords::Find(unknown), nullptr);
    EXPECT_TRUE(log_.Contains("no fighter record has CharacterId " + std::to_string(unknown)));
  }
}

// A restart builds a new engine with new templates; the records read from the old ones must not
// keep those alive (each fighter model's template is about a megabyte in memory).
TEST_F(FighterRecordsTest, RecordsDoNotKeepTheTemplatesOfAnEngineThatHasEnded) {
  LoadShippedRoster();
  // Weak pointers observe the templates without keeping them alive; shared ones would make the
  // check below fail by themselves.
  std::vector<std::weak_ptr<Template>> models;
  for (int id = 0; id < static_cast<int>(config().characters.size()); ++id) {
    // The lookup comes first so that whatever it remembers exists before the engine goes. Without
    // it the test would not exercise the records at all.
    ASSERT_NE(FighterRecords::Find(id), nullptr);
    models.push_back(config().characters[static_cast<size_t>(id)].model);
  }
  // The configuration ends with the engine, so the loop below runs over the collected pointers and
  // no longer asks for the roster.
  engine_.reset();
  for (size_t id = 0; id < models.size(); ++id) {
    EXPECT_TRUE(models[id].expired()) << "the template of fighter " << id << " is still alive";
  }
}

TEST_F(FighterRecordsTest, AModelWithoutItsRecordGivesNoneAndSaysWhy) {
  WriteTemplate("bare", R"({"objects": [{"id": 1, "name": "Bare"}]})");
  // This template does carry a record, but with an id that differs from its roster position 1. It
  // is refused instead of being returned under the wrong number.
  WriteTemplate("wrong_id", R"({"objects": [{"id": 1, "name": "Wrong", "components": [
    {"type": "CharacterProperties", "CharacterId": 7}]}]})");
  ASSERT_TRUE(LoadSceneText(R"({"objects": [{"id": 1, "name": "Config", "components": [
    {"type": "FightingConfig", "characters": [{"name": "Bare", "model": "bare"},
      {"name": "Wrong", "model": "wrong_id"}, {"name": "Ghost"}]}]}]})"));
  Frames(1);
  struct Case {
    int id;
    const char* log;
  };
  // The three cases stop the lookup at different stages: a template without a record, a record
  // with the wrong id, and an entry without a template.
  const Case cases[] = {
      {0, "the root of template 'bare' carries no CharacterProperties"},
      {1, "template 'wrong_id' gives CharacterId 7, but 'Wrong' is roster position 1"},
      {2, "fighter 'Ghost' has no model template"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    EXPECT_EQ(FighterRecords::Find(c.id), nullptr);
    EXPECT_TRUE(log_.Contains(c.log));
  }
}

// Every shipped model dresses in the stored pieces: one piece a slot, its parts on the other
// joints with it, the others hidden; a bare-skin region shows exactly while no worn piece covers
// it (the model manifest's covers).
TEST_F(FighterRecordsTest, AShippedModelWearsTheStoredPieceOfEachSlot) {
  LoadShippedRoster();
  // Stored worn index by slot (hairs, tops, bottoms, gloves, shoes) and the piece it shows:
  // one past the end shows the last, below 0 the first.
  const std::array<int, 5> stored = {2, 3, 1, 99, -1};
  const nlohmann::json manifest =
      nlohmann::json::parse(std::ifstream(fs::path(RB_CONTENT_DIR) / "models" / "manifest.json"));
  // The entry must be taken by reference, because its position is worked out below from its
  // address within the roster.
  for (const CharacterEntry& entry : config().characters) {
    SCOPED_TRACE(entry.name);
    const int id =
        FighterRecords::Find(static_cast<int>(&entry - config().characters.data()))->CharacterId;
    for (int slot = 0; slot < 5; ++slot) {
      // The worn indexes go into the store before the model is built, since dressing happens when
      // the model starts.
      PlayerPrefs::SetInt(CharacterProperties::WornKey(slot, id), stored[slot]);
    }
    GameObject* model = Instantiate(*entry.model, {0, 0, 0}, {1, 0, 0, 0});
    ASSERT_NE(model, nullptr);
    Frames(1);
    CharacterProperties& record = *model->GetComponent<CharacterProperties>();
    // The order follows the slot numbers used for the worn keys, so gloves, held in arms, come
    // fourth. Another order would compare a slot with the index stored for a different one.
    const std::vector<Ref<GameObject>>* slots[] = {&record.Hairs, &record.Tops, &record.Bottoms,
                                                   &record.arms, &record.Shoes};
    for (int slot = 0; slot < 5; ++slot) {
      SCOPED_TRACE(slot);
      const std::vector<Ref<GameObject>>& pieces = *slots[slot];
      // At least four pieces make the stored indexes 2, 3 and 1 valid as they stand, which leaves
      // 99 and -1 as the ones that need clamping.
      ASSERT_GE(pieces.size(), 4u);
      const int last = static_cast<int>(pieces.size()) - 1;
      // With four pieces, 99 becomes 3 and -1 becomes 0.
      const int worn = std::clamp(stored[slot], 0, last);
      for (int index = 0; index <= last; ++index) {
        const GameObject& piece = *pieces[static_cast<size_t>(index)];
        EXPECT_EQ(piece.activeSelf(), index == worn) << piece.name();
        EXPECT_TRUE(piece.transform().parent() != &model->transform())
            << piece.name() << " rides on a joint";
        // A piece need not have further parts, so the component is optional. Where it exists, its
        // parts must be shown and hidden together with the piece.
        if (const ClothingPiece* clothing = piece.GetComponent<ClothingPiece>()) {
          for (const Ref<GameObject>& part : clothing->parts) {
            EXPECT_EQ(part->activeSelf(), index == worn) << part->name();
          }
        }
      }
    }
    const Model* built = model->GetComponent<Model>();
    ASSERT_NE(built, nullptr);
    int regions = 0;
    for (const nlohmann::json& listed : manifest["models"]) {
      // The manifest lists several models, and the file name picks the entry of the one just
      // built.
      if (listed["file"] != built->model) continue;
      // Several pieces can cover the same region, so their states are combined with "or". A region
      // starts as not covered, and one visible piece is enough: hidden, shown, hidden gives
      // covered.
      std::map<std::string, bool> covered;
      for (const auto& [piece, hidden] : listed["covers"].items()) {
        // Piece and region paths are resolved from the model's first child, not from its root.
        const Transform* shown = model->transform().children().front()->Find(piece);
        ASSERT_NE(shown, nullptr) << piece;
        for (const nlohmann::json& region : hidden)
          covered[region.get<std::string>()] |= shown->gameObject().activeSelf();
      }
      for (const auto& [region, hidden] : covered) {
        const Transform* skin = model->transform().children().front()->Find(region);
        ASSERT_NE(skin, nullptr) << region;
        EXPECT_EQ(skin->gameObject().activeSelf(), !hidden) << region;
        ++regions;
      }
    }
    // If no manifest entry matched the model, the checks above would be skipped without failing;
    // this count rules that out.
    EXPECT_GT(regions, 0);
    // The model is removed and a frame is run before the next fighter, so models do not pile up in
    // the scene.
    Destroy(*model);
    Frames(1);
  }
}

}  // namespace
}  // namespace rb
