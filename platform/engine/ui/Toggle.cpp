#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/ui/Button.h"

namespace rb {

void Toggle::Register(TypeRegistry& r) {
  // The state is a plain field in scene files: a loaded toggle starts in that state without
  // calling its listeners.
  r.Register<Toggle>("Toggle")
      .Field("isOn", &Toggle::isOn_)
      .Field("graphic", &Toggle::graphic)
      .Field("onValueChanged", &Toggle::onValueChanged)
      .Action("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::Awake() {
  ShowGraphic();
  Button* button = GetComponent<Button>();
  if (!button) {
    Log::Error("Toggle on '" + gameObject().name() + "' has no Button to be pressed with");
    return;
  }
  button->onClick.AddListener([self = Ref<Toggle>(this)] {
    if (self) self->SetIsOn(!self->isOn());
  });
}

void Toggle::SetIsOn(bool value) {
  if (value == isOn_) return;
  isOn_ = value;
  ShowGraphic();
  onValueChanged.Invoke(ActionArg{value});
}

void Toggle::ShowGraphic() {
  if (graphic) graphic->SetActive(isOn_);
}

}  // namespace rb
