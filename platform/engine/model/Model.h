#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace rb {

class TypeRegistry;

/// Builds a glTF model (content/models/`model`, see GltfModel) on its object when the object
/// wakes: the model's nodes become its children and the model's clips go to its Animation, so an
/// Animator beside it plays them. A model that cannot be read is one logged line and builds
/// nothing.
///   {"type": "Model", "model": "characters/player.glb"}
class Model : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  void Awake() override;

  std::string model;
};

}  // namespace rb
