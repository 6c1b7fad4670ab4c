#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"

namespace rb {

class TypeRegistry;

/// A half-line in world space; `direction` has unit length.
struct Ray {
  Vector3 origin{0.0f};
  Vector3 direction{0.0f, 0.0f, 1.0f};
};

/// A viewpoint the scene is drawn from. The frame uses the first active, enabled camera on an
/// object tagged "MainCamera"; it looks along its object's +Z with +Y up.
class Camera : public Behaviour {
 public:
  /// Registers the type and its fields.
  static void Register(TypeRegistry& registry);

  /// The camera of the first active object tagged "MainCamera", or nullptr.
  static Camera* main();

  /// The ray from this camera through a screen point in 1280×720 reference pixels (origin bottom
  /// left, as InputState::pointer()), starting on the near plane. The game view is always 16:9.
  Ray ScreenPointToRay(const Vector2& referencePixel) const;
  /// Where the world point `world` shows: x and y in reference pixels (origin bottom left, the
  /// inverse of ScreenPointToRay) and z its depth in front of the camera along the view; x and y
  /// mean nothing for a depth of 0 or less (the point is not in front).
  Vector3 WorldToScreenPoint(const Vector3& world) const;

  float fieldOfView = 60.0f;                         ///< vertical, degrees
  float nearClipPlane = 0.3f;                        ///< closest drawn distance
  float farClipPlane = 1000.0f;                      ///< farthest drawn distance
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};  ///< clears the view before drawing
};

}  // namespace rb
