/*
 * Finds the camera that counts as the main one and converts between screen points in reference
 * pixels and world space. Both conversions use the same clamped field of view and the same fixed
 * aspect ratio, which keeps them inverses of each other, so a change to one must be made in the
 * other. Each goes through camera space, using the transform's rotation and position but not its
 * scale.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EngineContext.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include "engine/assets/FieldCodec.h"
#include "engine/render/Viewport.h"

namespace rb {

void Camera::Register(TypeRegistry& r) {
  r.Register<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("backgroundColor", &Camera::backgroundColor);
}

// Callers must handle nullptr: it comes back before the engine context is installed and when no
// tagged object has an enabled camera. A disabled camera is passed over for the next candidate.
Camera* Camera::main() {
  if (!EngineContext::IsInstalled()) return nullptr;
  for (GameObject* go : EngineContext::Current().world->FindGameObjectsWithTag("MainCamera")) {
    for (Camera* camera : go->GetComponents<Camera>()) {
      if (camera->enabled()) return camera;
    }
  }
  return nullptr;
}

}  // namespace rb

namespace rb {

Ray Camera::ScreenPointToRay(const Vector2& referencePixel) const {
  const float aspect = Viewport::kReferenceWidth / Viewport::kReferenceHeight;
  const float x = referencePixel.x / Viewport::kReferenceWidth * 2.0f - 1.0f;
  const float y = referencePixel.y / Viewport::kReferenceHeight * 2.0f - 1.0f;
  // The clamp keeps the tangent positive and finite; at 0 degrees all rays would coincide, and
  // towards 180 the tangent would blow up.
  const float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) * 0.5f);
  // The view looks along +Z with +X to the right (left-handed), like the renderer's camera.
  const Vector3 local = glm::normalize(Vector3(x * tanHalf * aspect, y * tanHalf, 1.0f));
  const Transform& t = transform();
  Ray ray;
  ray.direction = glm::normalize(t.rotation() * local);
  // The near plane is a depth along the view axis, while the ray may be slanted. With local.z 0.8
  // and a near plane of 0.3, the origin lies 0.375 along the ray, which is depth 0.3.
  ray.origin = t.position() + ray.direction * (nearClipPlane / local.z);
  return ray;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Transform& t = transform();
  const Vector3 local = glm::inverse(t.rotation()) * (world - t.position());
  if (local.z <= 0) return {0, 0, local.z};
  const float aspect = Viewport::kReferenceWidth / Viewport::kReferenceHeight;
  const float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) * 0.5f);
  const float x = local.x / (local.z * tanHalf * aspect);
  const float y = local.y / (local.z * tanHalf);
  return {(x + 1.0f) * 0.5f * Viewport::kReferenceWidth,
          (y + 1.0f) * 0.5f * Viewport::kReferenceHeight, local.z};
}

}  // namespace rb
