/*
 * Turns the wheel's z angle and anglePerItem into local x and y positions for the slots, keeping
 * nothing between frames, so a changed radius or pointerAngle shows at the next LateUpdate.
 */
#include "game/career/WheelFace.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

namespace rb {

void WheelFace::Register(TypeRegistry& r) {
  r.Register<WheelFace>("WheelFace")
      .Field("wheel", &WheelFace::wheel)
      .Field("slots", &WheelFace::slots)
      .Field("radius", &WheelFace::radius)
      .Field("pointerAngle", &WheelFace::pointerAngle);
}

void WheelFace::LateUpdate() {
  if (!wheel) return;
  const float turned = wheel->transform().localEulerAngles().z;
  for (size_t i = 0; i < slots.size(); ++i) {
    if (!slots[i]) continue;
    // The wheel turning counter-clockwise by anglePerItem brings the next slot under the pointer.
    const float degrees = pointerAngle + turned - wheel->anglePerItem * static_cast<float>(i);
    // With pointerAngle 90, anglePerItem 45 and the wheel at 45, slot 1 gets 90 + 45 - 45 = 90 and
    // sits at (0, radius); slot 0 gets 135, up and to the left.
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    slots[i]->transform().SetLocalPosition(
        {radius * std::cos(radians), radius * std::sin(radians), 0});
  }
}

}  // namespace rb
