/*
 * Enters the engine's component types in the registry passed in, one call per type. Transform is
 * registered directly, with a name and no fields or actions; the other types use their own static
 * Register, which is where a new field or action of theirs belongs, as Animation does for its
 * clips and Stop.
 */
#include "EngineTypes.h"

#include "anim/Animation.h"
#include "anim/Animator.h"
#include "assets/TypeRegistry.h"
#include "audio/AudioSource.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/MeshRenderer.h"
#include "render/ParticleSystem.h"
#include "render/RenderSettings.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/Outline.h"
#include "ui/Panel.h"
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
  Panel::Register(r);
  Animator::Register(r);
  Animation::Register(r);
  AudioSource::Register(r);
  Camera::Register(r);
  Light::Register(r);
  MeshRenderer::Register(r);
  RenderSettings::Register(r);
  ParticleSystem::Register(r);
}

}  // namespace rb
