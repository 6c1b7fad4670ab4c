/*
 * Fills the caller's TypeRegistry with the engine's component types in a single pass. Transform is
 * described inline, as a chain of property names with their accessors, while the other types
 * receive the same registry through their own registration functions and describe themselves
 * there. The function keeps no state of its own, so its results go into the registry passed in.
 */
#include "engine/runtime/EngineTypes.h"

#include "engine/core/TypeRegistry.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Ragdoll.h"
#include "engine/assets/FieldCodec.h"
#include "engine/audio/AudioSource.h"
#include "engine/model/Model.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LODcontrol.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace rb {

// Five Transform properties pair a getter with a setter; lossyScale is given a getter alone, so
// its registration supplies no way to write it. To change scale by property, use localScale.
void RegisterEngineTypes(TypeRegistry& r) {
  // Scene files place objects with the object's own position, rotation and scale; these
  // properties are for scenarios (rotations as Euler angles in degrees).
  r.Register<Transform>("Transform")
      .Property("position", &Transform::position, &Transform::SetPosition)
      .Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition)
      .Property("eulerAngles", &Transform::eulerAngles, &Transform::SetEulerAngles)
      .Property("localEulerAngles", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles)
      .Property("localScale", &Transform::localScale, &Transform::SetLocalScale)
      .Property("lossyScale", &Transform::lossyScale);
  // From here each class's static Register gets the registry, so a new component class needs its
  // own call in this list as well as its header above.
  RectTransform::Register(r);
  Canvas::Register(r);
  Text::Register(r);
  Image::Register(r);
  Slider::Register(r);
  Button::Register(r);
  Toggle::Register(r);
  InputField::Register(r);
  Outline::Register(r);
  Panel::Register(r);
  Animator::Register(r);
  Animation::Register(r);
  AudioSource::Register(r);
  Camera::Register(r);
  Light::Register(r);
  MeshRenderer::Register(r);
  SkinnedMeshRenderer::Register(r);
  Model::Register(r);
  Ragdoll::Register(r);
  RenderSettings::Register(r);
  ParticleSystem::Register(r);
  LODcontrol::Register(r);
  // These last three are free functions, not members of one component class.
  RegisterNavigationTypes(r);
  RegisterPhysics2DTypes(r);
  RegisterPhysicsTypes(r);
}

}  // namespace rb
