/*
 * Checks what a scene's FightingConfig offers the menus and which character entries it refuses.
 * Each test loads a small scene written as JSON; a valid one is then read through
 * FightingConfig::Current after a frame has run, while a bad one must fail to load and leave a
 * message in the engine's failure text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fighting/FightingConfig.h"

#include "tests/fighting/FightingFixture.h"

namespace rb {
namespace {

class FightingConfigTest : public test::FightingFixture {};

// Keeps the order of the entries, so a comparison also checks the order in which they are offered.
std::vector<std::string> Names(const std::vector<const CharacterEntry*>& entries) {
  std::vector<std::string> names;
  for (const CharacterEntry* e : entries) names.push_back(e->name);
  return names;
}

TEST_F(FightingConfigTest, EachModeOffersItsListOrTheWholeRoster) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [{"id": 1, "components": [{"type": "FightingConfig",
    "characters": [{"name": "A"}, {"name": "B"}, {"name": "C"}],
    "storyModeCharacters": ["C", "A"], "trainingModeCharacters": ["B", "Nobody"]}]}]})"));
  Frames(1);
  // Story keeps its own order, C before A. Versus has no list and gets the whole roster, and the
  // unknown name in Training is left out with a log message.
  const FightingConfig& config = *FightingConfig::Current();
  struct Case {
    FightingMode mode;
    std::vector<std::string> names;
  };
  for (const Case& c :
       {Case{FightingMode::Story, {"C", "A"}}, Case{FightingMode::Versus, {"A", "B", "C"}},
        Case{FightingMode::Training, {"B"}}}) {
    EXPECT_EQ(Names(config.SelectableCharacters(c.mode)), c.names);
  }
  EXPECT_TRUE(log_.Contains("selectable character 'Nobody' of mode Training is not in the roster"));
}

struct BadEntry {
  const char* entry;
  const char* message;
};

class FightingConfigBadEntryTest : public test::FightingFixture,
                                   public ::testing::WithParamInterface<BadEntry> {};

TEST_P(FightingConfigBadEntryTest, StopsTheLoadNamingTheField) {
  // The entry is pasted into the characters list as raw text, so a case can also hold something
  // that is not an object, like the last one.
  const std::string scene = std::string(R"({"objects": [{"id": 1, "components": [
    {"type": "FightingConfig", "characters": [)") +
                            GetParam().entry + "]}]}]}";
  EXPECT_FALSE(LoadSceneText(scene));
  EXPECT_NE(engine_->failure().find(GetParam().message), std::string::npos) << engine_->failure();
}

INSTANTIATE_TEST_SUITE_P(Entries, FightingConfigBadEntryTest,
                         ::testing::Values(BadEntry{R"({"name": "A", "lifePoints": 0})",
                                                    "lifePoints: must be more than 0"},
                                           BadEntry{R"({"name": "A", "maxGaugePoints": -1})",
                                                    "maxGaugePoints: must be 0 or more"},
                                           BadEntry{R"({"name": "A", "speed": 3})",
                                                    "speed: unknown field"},
                                           BadEntry{R"({"name": 5})", "name: wrong type"},
                                           BadEntry{R"("A")", "wrong type (expected {"}));

TEST_F(FightingConfigTest, TheSelectedStageStaysWithinTheList) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [{"id": 1, "components": [{"type": "FightingConfig",
    "stages": [{"name": "Dojo"}, {"name": "Roof"}], "selectedStage": 7}]}]})"));
  Frames(1);
  // Index 7 in a list of two is brought down to the last stage, index 1. With no stages left there
  // is nothing to point at, so the result is null.
  EXPECT_EQ(FightingConfig::Current()->SelectedStage()->name, "Roof");
  FightingConfig::Current()->stages.clear();
  EXPECT_EQ(FightingConfig::Current()->SelectedStage(), nullptr);
}

}  // namespace
}  // namespace rb
