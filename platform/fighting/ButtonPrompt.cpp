/*
 * Fills a hint line with the inputs bound for the device used last and rewrites the Text only when
 * that device changes. OnEnable forgets shown_ and calls Update directly, so the text is written
 * before the next frame and picks up bindings changed while it was hidden.
 */
#include "fighting/ButtonPrompt.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/ui/Text.h"

#include "fighting/Controls.h"

namespace rb {

void ButtonPrompt::Register(TypeRegistry& r) {
  r.Register<ButtonPrompt>("ButtonPrompt")
      .Field("keyboard", &ButtonPrompt::keyboard)
      .Field("gamepad", &ButtonPrompt::gamepad);
}

std::string ButtonPrompt::Fill(const std::string& line, InputDevice device) {
  const ControlBindings& bindings = ControlBindings::Active();
  std::string out;
  size_t at = 0;
  while (at < line.size()) {
    const size_t open = line.find('{', at);
    const size_t close = open == std::string::npos ? open : line.find('}', open);
    // Without a complete pair of braces the loop ends, and the rest of the line, an unclosed brace
    // included, is copied as it stands.
    if (close == std::string::npos) break;
    out.append(line, at, open - at);
    const ControlAction* action =
        bindings.Find(std::string_view(line).substr(open + 1, close - open - 1));
    const std::vector<std::string>* inputs =
        action ? &(device == InputDevice::Gamepad ? action->pads : action->keys) : nullptr;
    if (inputs) {
      // A known action with no input on this device reads "-"; an unknown name keeps its braces.
      out += inputs->empty() ? "-" : ControlBindings::InputLabel(inputs->front());
    } else {
      out.append(line, open, close - open + 1);
    }
    at = close + 1;
  }
  out.append(line, at, std::string::npos);
  return out;
}

void ButtonPrompt::OnEnable() {
  shown_.reset();
  Update();
}

void ButtonPrompt::Update() {
  const InputDevice device = Input::lastDevice();
  // An empty shown_ differs from every device, so the first call after OnEnable writes the text.
  if (shown_ != device) Show(device);
}

void ButtonPrompt::Show(InputDevice device) {
  shown_ = device;
  if (auto* text = GetComponent<Text>()) {
    text->SetText(Fill(device == InputDevice::Gamepad ? gamepad : keyboard, device));
  }
}

}  // namespace rb
