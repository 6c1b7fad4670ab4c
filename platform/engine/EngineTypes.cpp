#include "EngineTypes.h"

#include "anim/Animation.h"
#include "anim/Animator.h"
#include "assets/TypeRegistry.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/Outline.h"
#include "ui/RectTransform.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace rb {

void RegisterEngineTypes(TypeRegistry& r) {
  r.Register<Transform>("Transform");
  RectTransform::Register(r);
  Canvas::Register(r);
  Text::Register(r);
  Image::Register(r);
  Slider::Register(r);
  Button::Register(r);
  InputField::Register(r);
  Outline::Register(r);
  Animator::Register(r);
  Animation::Register(r);
}

}  // namespace rb
