#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"

namespace rb {

class TypeRegistry;

/// A viewpoint the scene is drawn from. The frame uses the first active, enabled camera on an
/// object tagged "MainCamera"; it looks along its object's +Z with +Y up.
class Camera : public Behaviour {
 public:
  /// Registers the type and its fields.
  static void Register(TypeRegistry& registry);

  /// The camera of the first active object tagged "MainCamera", or nullptr.
  static Camera* main();

  float fieldOfView = 60.0f;                         ///< vertical, degrees
  float nearClipPlane = 0.3f;                        ///< closest drawn distance
  float farClipPlane = 1000.0f;                      ///< farthest drawn distance
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};  ///< clears the view before drawing
};

}  // namespace rb
