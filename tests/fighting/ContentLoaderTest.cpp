/*
 * Exercises the battle content loader by two routes: LoadBattleContent, which reads battle.json
 * and two fighter files from a directory, and ParseBattleContent, which takes the same texts from
 * memory. The first test holds the shipped fighters to a minimum move set. The others take the
 * shipped files or small broken texts, change a value where needed, and look at the error string
 * or the fingerprint. A failed load returns an empty result and leaves its reason in the caller's
 * string, so the tests check the result before they use the content.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "fighting/battle/ContentLoader.h"

namespace rb::fighting {
namespace {

// A file that cannot be opened gives an empty string here and not a failure. The problem then
// surfaces later, when the empty text is parsed as JSON.
std::string ReadContent(const std::string& relative) {
  std::ifstream in(std::filesystem::path(RB_CONTENT_DIR) / relative);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ContentLoaderTest, ShippedFightersHaveEveryKindOfMove) {
  // Each of the six fighters appears once. The walk speed check below compares only the two in a
  // pairing, so regrouping them changes what it covers.
  const std::pair<const char*, const char*> pairings[] = {
      {"kaede", "brann"}, {"rika", "dmitri"}, {"moku", "vesper"}};
  for (const auto& [first, second] : pairings) {
    std::string error;
    auto content = LoadBattleContent(RB_CONTENT_DIR, first, second, error);
    // This must be an ASSERT, because the lines below dereference content.
    ASSERT_TRUE(content) << error;
    EXPECT_NE(content->fighters[0].walkForward, content->fighters[1].walkForward);
    for (const FighterContent& fighter : content->fighters) {
      SCOPED_TRACE(fighter.name);
      // The predicate is a std::function so that one helper can take every lambda below. With an
      // empty move list any_of returns false, so a fighter without moves fails each check.
      auto has = [&](const std::function<bool(const MoveContent&)>& test) {
        return std::any_of(fighter.moves.begin(), fighter.moves.end(), test);
      };
      EXPECT_TRUE(has([](const MoveContent& m) { return m.input.stance == Stance::Crouch; }));
      EXPECT_TRUE(has([](const MoveContent& m) { return m.input.stance == Stance::Air; }));
      EXPECT_TRUE(has([](const MoveContent& m) { return m.guard == Guard::Throw; }));
      // A special: a motion and no gauge cost.
      EXPECT_TRUE(
          has([](const MoveContent& m) { return m.input.motionLength >= 2 && m.gaugeCost == 0; }));
      EXPECT_TRUE(has([](const MoveContent& m) { return m.gaugeCost > 0; }));
      // A super's freeze shows its own name, not its motion.
      for (const MoveContent& move : fighter.moves) {
        // Only moves that cost gauge need a separate display name; the rest may show their plain
        // name.
        if (move.gaugeCost > 0) {
          EXPECT_NE(move.displayName, move.name);
        }
      }
      // The buttons are compared as a whole mask, so a move that needs two buttons at once counts
      // for neither of them.
      for (PlayerInput button : {kInputLP, kInputHP, kInputLK, kInputHK}) {
        EXPECT_TRUE(has([&](const MoveContent& m) {
          return m.input.buttons == button && m.input.stance == Stance::Stand;
        }));
      }
    }
  }
}

TEST(ContentLoaderTest, BadDataGivesOneLineNamingFileAndField) {
  using nlohmann::json;
  // The edit changes the parsed document in place, and error is the start of the expected message,
  // not necessarily all of it.
  struct Case {
    const char* file;  // which source the edit applies to
    std::function<void(json&)> edit;
    const char* error;
  };
  // The cases lean on the shipped kaede.json: moves[0], [1], [8] and [9] are positions in its
  // list, and limits such as 4-5 and 1-11 follow from that move's own frames. Reordering or
  // retiming the moves means updating these rows. An error may also name another field than the
  // edited one: lowering gravity is reported at jump.up, because the height depends on both.
  const Case cases[] = {
      {"fighter", [](json& j) { j["moves"][0]["startup"] = "fast"; },
       "fighters/kaede.json: moves[0].startup: expected a whole number from 0 to 99"},
      {"fighter", [](json& j) { j.erase("walk"); }, "fighters/kaede.json: walk: missing"},
      {"fighter", [](json& j) { j["moves"][0]["guard"] = "overhead"; },
       "fighters/kaede.json: moves[0].guard: expected high, mid, low or throw"},
      {"fighter", [](json& j) { j["moves"][0]["cancels"][0]["into"][0] = "nope"; },
       "fighters/kaede.json: moves[0].cancels[0].into: no move named \"nope\""},
      {"fighter",
       [](json& j) {
         // Two plain numbers in braces become a JSON array. Neither 1 nor 9 lies within the
         // allowed 4-5.
         j["moves"][0]["hitBoxes"][0]["frames"] = {1, 9};
       },
       "fighters/kaede.json: moves[0].hitBoxes[0].frames: expected [from, to] frames within 4-5"},
      {"fighter", [](json& j) { j["moves"][9]["knockdown"] = true; },
       "fighters/kaede.json: moves[9].knockdown: expected soft or hard"},
      {"fighter", [](json& j) { j["moves"][9]["knockdown"] = "flat"; },
       "fighters/kaede.json: moves[9].knockdown: expected soft or hard"},
      {"fighter", [](json& j) { j["moves"][0]["landingRecovery"] = 3; },
       "fighters/kaede.json: moves[0].landingRecovery: only an air move lands"},
      {"fighter",
       [](json& j) {
         // Braces make a JSON object only when every element is a pair led by a string, so {1, 7}
         // is an array and trips the check for an object.
         j["moves"][9]["invulnerable"] = {1, 7};
       },
       "fighters/kaede.json: moves[9].invulnerable: expected an object"},
      {"fighter",
       [](json& j) {
         // The start is allowed; 40 runs past frame 11.
         j["moves"][0]["armor"] = {1, 40};
       },
       "fighters/kaede.json: moves[0].armor: expected [from, to] frames within 1-11"},
      {"fighter", [](json& j) { j["moves"][9]["displayName"] = std::string(41, 'x'); },
       "fighters/kaede.json: moves[9].displayName: expected a name of at most 40 characters"},
      {"fighter", [](json& j) { j["moves"][9]["displayName"] = 5; },
       "fighters/kaede.json: moves[9].displayName: expected a name"},
      {"fighter", [](json& j) { j["moves"][1]["name"] = "5LP"; },
       "fighters/kaede.json: moves[1].name: another move has this name"},
      {"fighter", [](json& j) { j["moves"][8]["input"]["motion"] = "2x6"; },
       "fighters/kaede.json: moves[8].input.motion: expected up to 8 numpad directions"},
      {"fighter",
       [](json& j) {
         // The third number is the width, so -5 is what makes this box invalid.
         j["hurtBoxes"]["stand"] = {0, 0, -5, 10};
       },
       "fighters/kaede.json: hurtBoxes.stand: expected [x, y, width, height]"},
      {"fighter",
       [](json& j) {
         // The array has the right length, so it is the first value that is refused, with the same
         // message as a malformed box.
         j["moves"][0]["hitBoxes"][0]["box"] = {1e12, 0, 10, 10};
       },
       "fighters/kaede.json: moves[0].hitBoxes[0].box: expected [x, y, width, height]"},
      {"fighter", [](json& j) { j["jump"]["gravity"] = 0.01; },
       "fighters/kaede.json: jump.up: rises 14450 pixels with this gravity; at most 2000"},
      {"fighter", [](json& j) { j["moves"][0].erase("hitBoxes"); },
       "fighters/kaede.json: moves[0].hitBoxes: a move needs hit boxes"},
      {"battle", [](json& j) { j["stage"]["start"] = 5000; },
       "battle.json: stage.start: wider than the stage"},
      {"battle", [](json& j) { j["juggleLimit"] = true; },
       "battle.json: juggleLimit: expected a whole number"},
      {"battle", [](json& j) { j["cpu"]["tiers"].erase(3); },
       "battle.json: cpu.tiers: expected 4 tiers, Easy to Expert"},
      {"battle", [](json& j) { j["cpu"]["tiers"][3]["delayFrames"] = 31; },
       "battle.json: cpu.tiers[3].delayFrames: expected a whole number from 0 to 30"},
      {"battle", [](json& j) { j["cpu"]["tiers"][0]["guard"] = 101; },
       "battle.json: cpu.tiers[0].guard: expected a whole number from 0 to 100"},
      {"battle", [](json& j) { j.erase("cpu"); }, "battle.json: cpu: missing"},
  };
  // The sources are read afresh for each case, so one edit cannot leak into the next.
  for (const Case& test : cases) {
    ContentSources sources{{"battle.json", ReadContent("battle.json")},
                           {{{"fighters/kaede.json", ReadContent("fighters/kaede.json")},
                             {"fighters/brann.json", ReadContent("fighters/brann.json")}}}};
    // Any value of file other than "battle" selects the first fighter. This is a reference, so
    // storing the new text below changes sources itself.
    ContentSource& edited =
        std::string(test.file) == "battle" ? sources.battle : sources.fighters[0];
    json document = json::parse(edited.text);
    test.edit(document);
    edited.text = document.dump();
    std::string error;
    EXPECT_FALSE(ParseBattleContent(sources, error));
    // rfind with position 0 can match only at the start, which makes this a prefix test. Printing
    // error on failure shows the whole message.
    EXPECT_EQ(error.rfind(test.error, 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

// The expected values are read from the same JSON text, so retuning the table does not break the
// comparisons.
TEST(ContentLoaderTest, TheCpuTableIsReadAndCountsInTheFingerprint) {
  ContentSources sources{{"battle.json", ReadContent("battle.json")},
                         {{{"fighters/kaede.json", ReadContent("fighters/kaede.json")},
                           {"fighters/brann.json", ReadContent("fighters/brann.json")}}}};
  std::string error;
  auto shipped = ParseBattleContent(sources, error);
  ASSERT_TRUE(shipped) << error;
  nlohmann::json battle = nlohmann::json::parse(sources.battle.text);
  // The tiers run from Easy to Expert, so index 3 is the last. The reference points into shipped,
  // which has to outlive it.
  const CpuTraits& expert = shipped->cpu.tiers[3];
  EXPECT_EQ(expert.delayFrames, battle["cpu"]["tiers"][3]["delayFrames"].get<int>());
  EXPECT_EQ(expert.guardPercent, battle["cpu"]["tiers"][3]["guard"].get<int>());
  // Distances are scaled by kSubUnits on loading, while the delay and guard values are taken over
  // unchanged.
  EXPECT_EQ(shipped->cpu.distances.spacing,
            battle["cpu"]["distances"]["spacing"].get<int>() * kSubUnits);
  // A replay made with another tier table is another game's replay.
  battle["cpu"]["tiers"][3]["delayFrames"] = expert.delayFrames + 1;
  // The raised delay must still be within the limit of 30. A shipped value of 30 would become 31,
  // and the parse would be refused before any fingerprint could be compared.
  sources.battle.text = battle.dump();
  auto changed = ParseBattleContent(sources, error);
  ASSERT_TRUE(changed) << error;
  EXPECT_NE(changed->fingerprint, shipped->fingerprint);
}

// One error string serves all three failures, so each prefix check also needs the loader to
// replace the earlier message and not append to it.
TEST(ContentLoaderTest, UnreadableOrBrokenFilesAreOneLineErrors) {
  std::string error;
  EXPECT_FALSE(LoadBattleContent(RB_CONTENT_DIR, "kaede", "nobody", error));
  EXPECT_EQ(error.rfind("fighters/nobody.json: cannot be read", 0), 0u) << error;
  // The text stops in the middle of a value, a syntax error that has a byte position. The fighter
  // files hold no data either, so the expected message also requires battle.json to be reported
  // first.
  ContentSources sources{{"battle.json", "{\"stage\": "}, {{{"a.json", "{}"}, {"b.json", "{}"}}}};
  EXPECT_FALSE(ParseBattleContent(sources, error));
  EXPECT_EQ(error.rfind("battle.json: not valid JSON near byte", 0), 0u) << error;
  // 1e999 is well-formed JSON but too large for a double. The JSON library reports that as a range
  // error, not a syntax error, so this message has no byte position.
  sources.battle.text = R"({"stage": 1e999})";
  EXPECT_FALSE(ParseBattleContent(sources, error));
  EXPECT_EQ(error.rfind("battle.json: not valid JSON: ", 0), 0u) << error;
}

}  // namespace
}  // namespace rb::fighting
