#pragma once
#include "engine/core/Behaviour.h"

namespace rb {

class TypeRegistry;

/// When it is disabled or its object deactivated, removes the camera driver from the main
/// camera, handing the camera back to whatever else moves it. A missing main camera is logged
/// as a wiring fault, except while the scene or the run is ending.
class ScOf : public Behaviour {
 public:
  /// Registers the class.
  static void Register(TypeRegistry& registry);

  /// Destroys the driver on the object tagged "MainCamera" (at the end of the frame).
  void OnDisable() override;
};

}  // namespace rb
