/*
 * Turns a pointer drag into rotation of the model. A press stores the pointer position and starts
 * the turning, each Update applies the movement since the last stored position, and the release
 * stops it.
 */
#include "game/fighters/RotateFighter.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/input/InputState.h"

namespace rb {

void RotateFighter::Register(TypeRegistry& r) {
  r.Register<RotateFighter>("RotateFighter")
      .Field("sensitivity", &RotateFighter::sensitivity)
      .Field("mouseReference", &RotateFighter::mouseReference)
      .Field("mouseOffset", &RotateFighter::mouseOffset)
      .Field("rotation", &RotateFighter::rotation)
      .Field("isRotating", &RotateFighter::isRotating)
      .Field("g", &RotateFighter::g);
}

Vector3 RotateFighter::Pointer() {
  const Vector2 p = Input::mousePosition();
  return {p.x, p.y, 0};
}

void RotateFighter::Start() {
  // Replaces whatever sensitivity the scene gave.
  sensitivity = 0.1f;
  rotation = Vector3(0, 0, 0);
}

void RotateFighter::OnMouseDown() {
  isRotating = true;
  // Starting from the press position keeps the first frame from turning the model by the distance
  // travelled between two drags.
  mouseReference = Pointer();
}

void RotateFighter::OnMouseUp() { isRotating = false; }

void RotateFighter::Update() {
  if (!isRotating) return;
  const Vector3 pointer = Pointer();
  mouseOffset = pointer - mouseReference;
  // A move of 30 right and 10 up gives -(30 + 10) * 0.1 = -4 degrees.
  rotation.y = -(mouseOffset.x + mouseOffset.y) * sensitivity;
  if (GameObject* model = g.get()) model->transform().Rotate(rotation);
  // Rotate adds to the current pose, so the reference must move along; otherwise the whole drag
  // would be applied again each frame.
  mouseReference = pointer;
}

}  // namespace rb
