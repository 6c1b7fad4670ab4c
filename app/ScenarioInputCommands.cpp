/*
 * Adds the scenario commands that stand in for the player's hands: keys, typed text, virtual pads,
 * axes, buttons and the pointer. Most feed the engine's InputState, while `type` goes to the UI
 * event system and `click` presses a Button directly. Pad commands use the script's own pad
 * numbers, which ScenarioPads translates into the numbers the game gave. Each command returns an
 * empty string on success and a message otherwise.
 */
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"

#include "engine/ui/Button.h"
#include "engine/ui/UiEventSystem.h"

#include "app/Application.h"
#include "app/ScenarioCommands.h"
#include "app/ScenarioSupport.h"

namespace rb {

using namespace scenario;

namespace {

// Virtual pad N from its word, or an error text.
std::string PadWord(const std::string& word, int& pad) {
  // The order matters: ParseInt fills `pad` before the range is tested. An empty return means the
  // number can be used.
  if (!ParseInt(word, pad) || pad < 1 || pad > 99) return "virtual pads are numbered 1 to 99";
  return "";
}

}  // namespace

void AddInputCommands(ScenarioRunner& runner, Application& app) {
  // The pad commands keep this reference, so they see the same set of pads from one call to the
  // next; it must stay valid for as long as they can run.
  ScenarioPads& pads = runner.pads();
  runner.AddCommand("key", [&app](const Words& w) -> std::string {
    if (w.size() < 3 || (w[1] != "down" && w[1] != "up" && w[1] != "tap"))
      return "usage: key down|up|tap KEY";
    // A key name may be more than one word ("keypad 1", "pad a").
    std::string key;
    // Joins the words from the third on with single spaces, so `key tap keypad 1` gives "keypad
    // 1". Lower-casing afterwards lets a script write the name in any case.
    for (size_t i = 2; i < w.size(); ++i) key += (i > 2 ? " " : "") + w[i];
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    InputState& input = app.engine().input();
    // A pad's key ("pad2 a", "pad a" for pad 1) is pressed on that virtual pad, whatever number
    // the game gave it.
    int pad = 0;
    std::string padInput;
    if (InputState::SplitPadKey(key, pad, padInput)) {
      // Zero means the virtual pad has no number in the game. Otherwise the key is rebuilt with
      // the game's number: if virtual pad 2 is the game's pad 1, "pad2 a" becomes the key for "a"
      // on pad 1.
      const int number = ScenarioPads::Number(pad, input);
      if (number == 0) {
        return "virtual pad " + std::to_string(pad) + " is not plugged in (pad plug " +
               std::to_string(pad) + ")";
      }
      key = InputState::PadKey(number, padInput);
    }
    // A tap passes both tests and queues the press before the release; the other way round the key
    // would be left down.
    if (w[1] == "down" || w[1] == "tap") input.QueueKey(key, true);
    if (w[1] == "up" || w[1] == "tap") input.QueueKey(key, false);
    return "";
  });
  runner.AddCommand("type", [](const Words& w) -> std::string {
    if (w.size() != 2) return "usage: type \"TEXT\"";
    UiEventSystem* ui = UiEventSystem::Current();
    // Text needs both a live UI event system and a field with the focus; without them the command
    // fails instead of losing the text.
    if (!ui || !ui->focusedField()) return "no input field has the typing focus";
    ui->TypeText(w[1]);
    return "";
  });
  runner.AddCommand("pad plug", [&app, &pads](const Words& w) -> std::string {
    int pad = 0;
    if (w.size() != 3) return "usage: pad plug N";
    if (auto e = PadWord(w[2], pad); !e.empty()) return e;
    return pads.Plug(pad, app.engine().input());
  });
  runner.AddCommand("pad unplug", [&app, &pads](const Words& w) -> std::string {
    int pad = 0;
    if (w.size() != 3) return "usage: pad unplug N";
    if (auto e = PadWord(w[2], pad); !e.empty()) return e;
    return pads.Unplug(pad, app.engine().input());
  });
  // The stick values are checked before the pad number, and the pad must be plugged in already:
  // this command does not plug it in.
  runner.AddCommand("pad stick", [&app](const Words& w) -> std::string {
    int pad = 0;
    double x = 0, y = 0;
    if (w.size() != 5 || !ParseDouble(w[3], x) || !ParseDouble(w[4], y) || std::abs(x) > 1 ||
        std::abs(y) > 1) {
      return "usage: pad stick N X Y (X and Y from -1 to 1, Y up)";
    }
    if (auto e = PadWord(w[2], pad); !e.empty()) return e;
    InputState& input = app.engine().input();
    const int number = ScenarioPads::Number(pad, input);
    if (number == 0) return "virtual pad " + std::to_string(pad) + " is not plugged in";
    input.SetPadStick(number, {static_cast<float>(x), static_cast<float>(y)});
    return "";
  });
  runner.AddCommand("axis", [&app](const Words& w) -> std::string {
    double v = 0;
    // The last word is the value and the words between form the name, so `axis Mouse X 0.5` sets
    // "Mouse X" to 0.5.
    if (w.size() < 3 || !ParseDouble(w.back(), v)) return "usage: axis NAME VALUE";
    std::string name;
    for (size_t i = 1; i + 1 < w.size(); ++i) name += (i > 1 ? " " : "") + w[i];
    app.engine().input().SetAxis(name, static_cast<float>(v));
    return "";
  });
  runner.AddCommand("button", [&app](const Words& w) -> std::string {
    if (w.size() != 3 || (w[1] != "down" && w[1] != "up")) return "usage: button down|up NAME";
    app.engine().input().QueueButton(w[2], w[1] == "down");
    return "";
  });
  runner.AddCommand("pointer", [&app](const Words& w) -> std::string {
    double x = 0, y = 0;
    if (w.size() != 4 || !ParseDouble(w[2], x) || !ParseDouble(w[3], y) ||
        (w[1] != "down" && w[1] != "up" && w[1] != "move")) {
      return "usage: pointer down|up|move X Y";
    }
    InputState& input = app.engine().input();
    // The position is set before the button is queued, so a press or release goes with the point
    // given in the same command. A move sends no button change.
    input.SetPointer({static_cast<float>(x), static_cast<float>(y)});
    if (w[1] != "move") input.QueuePointerButton(0, w[1] == "down");
    return "";
  });
  // Finds the object by path and calls its Button without moving the pointer, so the object's
  // place on the screen plays no part. The tests run from the broadest to the narrowest, giving a
  // failed click its own reason.
  runner.AddCommand("click", [&app](const Words& w) -> std::string {
    if (w.size() != 2) return "usage: click PATH";
    GameObject* go = nullptr;
    if (auto e = FindObject(app.engine(), w[1], go); !e.empty()) return e;
    auto* button = go->GetComponent<Button>();
    if (!button) return "'" + w[1] + "' has no Button";
    // Looks at the whole hierarchy, so a button under an inactive parent is refused as well.
    if (!go->activeInHierarchy()) return "button '" + w[1] + "' is not active";
    if (!button->interactable) return "button '" + w[1] + "' is not interactable";
    if (!button->Press()) return "button '" + w[1] + "' could not be pressed";
    return "";
  });
}

}  // namespace rb
