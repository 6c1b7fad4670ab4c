#pragma once
#include "engine/core/Behaviour.h"

namespace rb {

class TypeRegistry;

/// When its object starts, puts a camera driver on the main camera so that virtual cameras
/// steer it.
class ScOn : public Behaviour {
 public:
  /// Registers the class.
  static void Register(TypeRegistry& registry);

  /// Adds the driver to the object tagged "MainCamera" unless it already has one.
  void Start() override;
};

}  // namespace rb
