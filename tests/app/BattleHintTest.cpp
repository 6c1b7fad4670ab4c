#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/input/InputState.h"

#include "fighting/ButtonPrompt.h"
#include "fighting/Controls.h"

namespace rb {
namespace {

// The battle interface's hint prompt in the shipped main scene, filled for `device` from the
// default action map.
std::string BattleHint(InputDevice device) {
  std::ifstream file(std::string(RB_CONTENT_DIR) + "/scenes/main.json");
  const nlohmann::json scene = nlohmann::json::parse(file);
  int interfaceId = -1;
  for (const auto& object : scene["objects"]) {
    if (object["name"] == "BattleInterface") interfaceId = object["id"];
  }
  for (const auto& object : scene["objects"]) {
    if (object["name"] != "Hint" || object.value("parent", -1) != interfaceId) continue;
    for (const auto& component : object["components"]) {
      if (component["type"] != "ButtonPrompt") continue;
      const std::string line = component[device == InputDevice::Gamepad ? "gamepad" : "keyboard"];
      return ButtonPrompt::Fill(line, device);
    }
  }
  return "";
}

TEST(BattleHintTest, TheHintNamesEveryDefaultControlOfPlayerOneOnEachDevice) {
  ControlBindings::Active() = ControlBindings::Defaults();
  const std::string keys = BattleHint(InputDevice::Keyboard);
  const std::string pad = BattleHint(InputDevice::Gamepad);
  ASSERT_FALSE(keys.empty());
  ASSERT_FALSE(pad.empty());
  EXPECT_EQ(keys.find('{'), std::string::npos) << keys;
  EXPECT_EQ(pad.find('{'), std::string::npos) << pad;
  const ControlBindings bindings = ControlBindings::Defaults();
  for (const ControlAction& action : bindings.actions) {
    if (action.bits == 0) continue;  // a menu action
    for (const std::string& key : action.keys) {
      EXPECT_NE(keys.find(ControlBindings::InputLabel(key)), std::string::npos) << action.name;
    }
  }
  // How the gamepad line names each control.
  for (const char* shown : {"D-pad or stick", "A B X Y", "LB throw", "RB both heavies"}) {
    EXPECT_NE(pad.find(shown), std::string::npos) << shown;
  }
  // The pause's keys; training's own panel names the keys of its menu.
  EXPECT_NE(keys.find("Esc pause"), std::string::npos);
  EXPECT_NE(pad.find("Start pause"), std::string::npos);
  EXPECT_EQ(keys.find("training"), std::string::npos) << "not in every fight";
}

// A rebound action shows in the prompt; an unknown name stays as written.
TEST(BattleHintTest, PromptsFollowTheBindings) {
  ControlBindings::Active() = ControlBindings::Defaults();
  ASSERT_TRUE(ControlBindings::Active().Bind("confirm", BindingSlot::Key, "space"));
  EXPECT_EQ(ButtonPrompt::Fill("{confirm}: choose, {nothing}", InputDevice::Keyboard),
            "Space: choose, {nothing}");
  EXPECT_EQ(ButtonPrompt::Fill("{confirm}: choose", InputDevice::Gamepad), "A: choose");
  ControlBindings::Active() = ControlBindings::Defaults();
}

}  // namespace
}  // namespace rb
