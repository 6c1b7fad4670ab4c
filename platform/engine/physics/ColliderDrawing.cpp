/*
 * Turns a collider into world-space debug lines that follow the shape the physics world builds for
 * it. DrawCollider reads the transform, picks a colour and branches on the concrete type; Box,
 * Circle and Capsule break the outline down into DebugLines calls. The scale rules repeat those of
 * BuildShape in PhysicsWorld.cpp, so a change to one needs the same change in the other. Nothing
 * is kept between calls.
 */
#include "engine/physics/ColliderDrawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/DebugLines.h"
#include "engine/core/GameObject.h"

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"

namespace rb {
namespace {

constexpr int kCircleSegments = 16;
const glm::vec4 kSolid(1.0f, 0.6f, 0.1f, 1.0f);
const glm::vec4 kTrigger(0.2f, 0.9f, 0.3f, 1.0f);

/// A box given in the object's local space (centre and size), placed by `toWorld`.
void Box(DebugLines& lines, const Matrix4& toWorld, const Vector3& center, const Vector3& size,
         const glm::vec4& color) {
  std::array<glm::vec3, 8> corners;
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of the index choose the side on x, y and z: corner 5 (binary 101) lies at
    // (+0.5, -0.5, +0.5) times the size.
    const Vector3 sign((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    corners[i] = Vector3(toWorld * glm::vec4(center + sign * size, 1.0f));
  }
  lines.AddBox(corners, color);
}

/// A circle of `radius` about `center` in the plane of the unit vectors `u` and `v`.
void Circle(DebugLines& lines, const Vector3& center, const Vector3& u, const Vector3& v,
            float radius, const glm::vec4& color) {
  Vector3 last = center + u * radius;
  for (int i = 1; i <= kCircleSegments; ++i) {
    // The angle comes from i rather than from a running sum, so rounding does not build up; the
    // last step is a full turn and closes the circle.
    const float a = glm::two_pi<float>() * static_cast<float>(i) / kCircleSegments;
    const Vector3 next = center + (u * std::cos(a) + v * std::sin(a)) * radius;
    lines.Add(last, next, color);
    last = next;
  }
}

/// A capsule along `axis` (unit) through `center`: circles at both ends and the middle, and the
/// four side lines.
void Capsule(DebugLines& lines, const Vector3& center, const Vector3& axis, const Vector3& u,
             const Vector3& v, float radius, float straight, const glm::vec4& color) {
  const Vector3 top = center + axis * (straight * 0.5f), bottom = center - axis * (straight * 0.5f);
  Circle(lines, top, u, v, radius, color);
  Circle(lines, bottom, u, v, radius, color);
  // These two circles reach the tips of the capsule: radius 0.5 with a straight part of 1 gives 1.
  // Its width is shown by the side lines.
  Circle(lines, center, axis, u, radius + straight * 0.5f, color);
  Circle(lines, center, axis, v, radius + straight * 0.5f, color);
  for (const Vector3& side : {u, -u, v, -v})
    lines.Add(top + side * radius, bottom + side * radius, color);
}

}  // namespace

void DrawCollider(const Collider& collider, DebugLines& lines) {
  const Transform& t = collider.transform();
  const glm::vec4& color = collider.isTrigger() ? kTrigger : kSolid;
  const Vector3 scale = glm::abs(t.lossyScale());
  const Quaternion rotation = t.rotation();
  // The offset is scaled first and turned second, in the same order as BodyTransform, so the
  // outline sits where the body does.
  const Vector3 center = t.position() + rotation * (collider.center() * scale);
  if (auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
    // The box stays in local units because the matrix already carries scale, rotation and
    // position; the scaled centre from above would apply the scale twice.
    Box(lines, t.localToWorld(), collider.center(), box->size(), color);
  } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
    const float r = sphere->radius() * std::max({scale.x, scale.y, scale.z});
    const Vector3 x = rotation * Vector3(1, 0, 0), y = rotation * Vector3(0, 1, 0),
                  z = rotation * Vector3(0, 0, 1);
    Circle(lines, center, x, y, r, color);
    Circle(lines, center, y, z, r, color);
    Circle(lines, center, z, x, r, color);
  } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
    const int axis = static_cast<int>(capsule->direction());
    Vector3 dirs[3] = {rotation * Vector3(1, 0, 0), rotation * Vector3(0, 1, 0),
                       rotation * Vector3(0, 0, 1)};
    // The other two axes follow by wrapping round: for Y (1) they are Z (2) and X (0). The larger
    // of their scales widens the radius.
    const float r = capsule->radius() * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    // The height includes both caps, so two radii come off: height 2 and radius 0.5 leave 1. Caps
    // longer than the height leave a plain sphere.
    const float straight = std::max(0.0f, capsule->height() * scale[axis] - 2.0f * r);
    Capsule(lines, center, dirs[axis], dirs[(axis + 1) % 3], dirs[(axis + 2) % 3], r, straight,
            color);
  } else if (auto* character = dynamic_cast<const CharacterController*>(&collider)) {
    const float r = character->radius();
    // A character stays upright and ignores scale, so its offset and axes are used as world
    // directions.
    Capsule(lines, t.position() + collider.center(), Vector3(0, 1, 0), Vector3(1, 0, 0),
            Vector3(0, 0, 1), r, std::max(0.0f, character->height() - 2.0f * r), color);
  } else if (auto* meshCollider = dynamic_cast<const MeshCollider*>(&collider)) {
    // Meshes can have many thousands of edges; their bounds say where the collider is.
    if (std::shared_ptr<const Mesh> mesh = meshCollider->ResolveMesh()) {
      Box(lines, t.localToWorld(), (mesh->BoundsMin() + mesh->BoundsMax()) * 0.5f,
          mesh->BoundsMax() - mesh->BoundsMin(), color);
    }
  }
}

}  // namespace rb
