#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "fighting/Controls.h"

namespace rb {
namespace {

// The battle interface's hint line in the shipped main scene.
std::string BattleHint() {
  std::ifstream file(std::string(RB_CONTENT_DIR) + "/scenes/main.json");
  const nlohmann::json scene = nlohmann::json::parse(file);
  int interfaceId = -1;
  for (const auto& object : scene["objects"]) {
    if (object["name"] == "BattleInterface") interfaceId = object["id"];
  }
  for (const auto& object : scene["objects"]) {
    if (object["name"] != "Hint" || object.value("parent", -1) != interfaceId) continue;
    for (const auto& component : object["components"]) {
      if (component["type"] == "Text") return component["text"];
    }
  }
  return "";
}

TEST(BattleHintTest, TheHintNamesEveryDefaultControlOfPlayerOne) {
  const std::string hint = BattleHint();
  ASSERT_FALSE(hint.empty());
  const ControlBindings bindings = ControlBindings::Defaults();
  for (const ControlBinding& binding : bindings.leftKeyboard) {
    std::string shown = binding.key;
    for (char& c : shown) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_NE(hint.find(shown), std::string::npos) << binding.key;
  }
  // How the hint names each gamepad control.
  const std::map<std::string, std::string> padNames = {
      {"pad up", "D-pad"},        {"pad down", "D-pad"},      {"pad left", "D-pad"},
      {"pad right", "D-pad"},     {"stick up", "stick"},      {"stick down", "stick"},
      {"stick left", "stick"},    {"stick right", "stick"},   {"pad a", "A B X Y"},
      {"pad b", "A B X Y"},       {"pad x", "A B X Y"},       {"pad y", "A B X Y"},
      {"pad leftshoulder", "LB"}, {"pad rightshoulder", "RB"}};
  for (const ControlBinding& binding : bindings.gamepad) {
    auto name = padNames.find(binding.key);
    ASSERT_NE(name, padNames.end()) << binding.key << " has no name in this test";
    EXPECT_NE(hint.find(name->second), std::string::npos) << binding.key;
  }
  // The pause keys and the training menu's keys (FightingScreen, TrainingPanel).
  EXPECT_NE(hint.find("Esc / P / Start pause"), std::string::npos);
  EXPECT_NE(hint.find("Tab / Back training menu"), std::string::npos);
}

}  // namespace
}  // namespace rb
