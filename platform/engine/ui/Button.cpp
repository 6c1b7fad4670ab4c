/*
 * Registers the button's fields under text names and turns a press into a run of its click list.
 * The colours are only stored and registered here; pressing doesn't touch them.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

namespace rb {

void Button::Register(TypeRegistry& r) {
  r.Register<Button>("Button")
      .Field("interactable", &Button::interactable)
      .Field("leftRightAdjusts", &Button::leftRightAdjusts)
      .Field("onClick", &Button::onClick)
      .Field("normalColor", &Button::normalColor)
      .Field("highlightedColor", &Button::highlightedColor)
      .Field("pressedColor", &Button::pressedColor)
      .Field("disabledColor", &Button::disabledColor);
}

bool Button::Press() {
  // Either condition failing leaves the click list uncalled.
  if (!interactable || !isActiveAndEnabled()) return false;
  onClick.Invoke();
  return true;
}

}  // namespace rb
