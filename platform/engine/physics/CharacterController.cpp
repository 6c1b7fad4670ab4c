/*
 * Moves a capsule by sweeps through the physics world. Move runs an up, an across and a down leg
 * through Slide, looks at where the capsule landed, and may start over with the vertical part
 * alone. The result goes to the transform and then to the physics world. The grounded state one
 * Move leaves decides how far the next one reaches down.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/physics/PhysicsWorld.h"

namespace rb {
namespace {
constexpr int kSlideIterations = 4;
constexpr float kTiny = 1e-5f;
}  // namespace

void CharacterController::Register(TypeRegistry& r) {
  r.Register<CharacterController>("CharacterController")
      .Property("center", &Collider::center, &Collider::SetCenter)
      .Property("radius", &CharacterController::radius, &CharacterController::SetRadius)
      .Property("height", &CharacterController::height, &CharacterController::SetHeight)
      .Field("stepOffset", &CharacterController::stepOffset)
      .Field("slopeLimit", &CharacterController::slopeLimit)
      .Field("skinWidth", &CharacterController::skinWidth);
}

// NaN fails the "above zero" test too. The height grows with the radius to stay at least two
// radii: radius 1.5 on a height of 2 gives height 3.
void CharacterController::SetRadius(float radius) {
  if (!(radius > 0) || !std::isfinite(radius)) {
    Log::Error("physics", "object '{}': CharacterController radius must be above zero (got {})",
               gameObject().name(), radius);
    return;
  }
  radius_ = radius;
  height_ = std::max(height_, 2.0f * radius_);
  ShapeChanged();
}

void CharacterController::SetHeight(float height) {
  if (!std::isfinite(height)) return;
  height_ = std::max(height, 2.0f * radius_);
  ShapeChanged();
}

// Needs a current PhysicsWorld, which Move checks before calling. Each pass sweeps the remaining
// motion and, in a horizontal move, turns what is left along the wall for the next pass.
CollisionFlags CharacterController::Slide(Vector3& position, Vector3 motion, bool horizontal,
                                          Vector3* contact) const {
  PhysicsWorld& world = *PhysicsWorld::Current();
  CollisionFlags flags = CollisionFlags::None;
  for (int i = 0; i < kSlideIterations && glm::length(motion) > kTiny; ++i) {
    const float length = glm::length(motion);
    const Vector3 direction = motion / length;
    PhysicsWorld::SweepHit hit;
    if (!world.SweepCharacter(*this, position, position + motion, hit)) {
      position += motion;
      break;
    }
    // Stops short by the skin: a hit at 0.5 with skin 0.02 travels 0.48. A hit nearer than the
    // skin gives zero, not a step backwards.
    const float travel = std::max(0.0f, hit.distance - skinWidth);
    position += direction * travel;
    Vector3 normal = hit.normal;
    if (horizontal) {
      // Walls only: ledges are climbed by the step up, slopes by the step down.
      normal.y = 0;
      // A purely vertical normal gives no wall direction to slide along, and normalizing it would
      // divide by nearly zero.
      if (glm::length(normal) < kTiny) break;
      normal = glm::normalize(normal);
      flags = flags | CollisionFlags::Sides;
    } else {
      flags = flags | (normal.y < 0 ? CollisionFlags::Above : CollisionFlags::Below);
      if (contact) *contact = hit.point;
    }
    // Removes the part of the leftover motion that points into the wall: (1,0,1) against normal
    // (-1,0,0) leaves (0,0,1).
    const Vector3 rest = direction * (length - travel);
    motion = rest - glm::dot(rest, normal) * normal;
    if (!horizontal) break;
  }
  return flags;
}

CollisionFlags CharacterController::Move(const Vector3& delta) {
  PhysicsWorld* world = PhysicsWorld::Current();
  // A NaN or infinity in one component makes the sum non-finite, so one test covers all three.
  if (!world || !isActiveAndEnabled() || !inWorld() ||
      !std::isfinite(delta.x + delta.y + delta.z)) {
    return CollisionFlags::None;
  }
  const Vector3 start = transform().position() + center();
  const Vector3 horizontal(delta.x, 0.0f, delta.z);
  const bool walking = glm::length(horizontal) > kTiny;
  const Vector3 up(0.0f, 1.0f, 0.0f);
  CollisionFlags flags = CollisionFlags::None;
  Vector3 position = start;

  // Up: the climb room for ledges, and any upward part of the move.
  const float climb = walking ? stepOffset : 0.0f;
  const float rise = climb + std::max(delta.y, 0.0f);
  if (rise > 0) {
    const CollisionFlags above = Slide(position, up * rise, false);
    if (delta.y > 0) flags = flags | above;
  }
  // Only the climb is taken back later, not the caller's own upward motion. With climb 0.3 and
  // delta.y 0.1 a free rise is 0.4, climbed is 0.3, and 0.1 remains. A low ceiling makes climbed
  // smaller.
  const float climbed = std::min(position.y - start.y, climb);
  // Across.
  flags = flags | Slide(position, horizontal, true);
  // Down: back by the climb, any downward part, and a step's reach to stay on the ground.
  const float fall = climbed + std::max(-delta.y, 0.0f);
  // The extra reach applies only if the last Move ended grounded and this one does not go up;
  // otherwise a jump would be pulled back to the ground.
  const float reach = grounded_ && delta.y <= 0 ? stepOffset : 0.0f;
  Vector3 landed = position;
  Vector3 foothold(0.0f);
  // Sweeps a copy, because the extra reach counts only if it finds ground. Without ground,
  // position drops by fall alone.
  const CollisionFlags below = Slide(landed, -up * (fall + reach), false, &foothold);
  bool grounded = HasFlag(below, CollisionFlags::Below);
  if (grounded || fall > 0) position = grounded ? landed : position - up * fall;

  // The step across is undone when it landed on a ledge higher than stepOffset above the feet
  // (reached a little at a time over its edge), or on ground under the capsule's centre steeper
  // than the slope limit.
  if (walking && grounded) {
    const float feet = start.y - height_ * 0.5f;
    RaycastHit ground;
    const float probe = height_ + stepOffset;  // reaches a steep slope under the centre
    // A limit of 45 degrees gives about 0.707; ground whose normal has a smaller y is too steep.
    const float minUp = std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f)));
    const bool ledge = foothold.y > feet + stepOffset + skinWidth;
    const bool steep =
        world->Raycast(position, -up, ground, probe, world->CollisionMask(gameObject().layer()),
                       QueryTriggers::Ignore, this) &&
        ground.normal.y < minUp - kTiny;
    if (ledge || steep) {
      // Starts over from where the Move began and drops the horizontal part. The vertical part
      // still applies, and Sides reports the blocked step.
      position = start;
      landed = start;
      grounded = false;
      if (delta.y > 0) Slide(position, up * delta.y, false);
      const float down = std::max(-delta.y, 0.0f);
      const CollisionFlags again = Slide(landed, -up * (down + reach), false);
      grounded = HasFlag(again, CollisionFlags::Below);
      if (grounded)
        position = landed;
      else if (down > 0)
        position -= up * down;
      flags = flags | CollisionFlags::Sides;
    }
  }
  if (grounded) flags = flags | CollisionFlags::Below;
  grounded_ = grounded;
  flags_ = flags;
  transform().SetPosition(position - center());
  world->PlaceCharacter(*this);
  return flags;
}

}  // namespace rb
