#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include "engine/render/MeshRenderer.h"

namespace rb {

class TypeRegistry;

/// Colours one block by how far it stands above its starting height: red grows and blue falls
/// by a quarter per unit, green stays.
class changeColor : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);
  /// Takes the block's own renderer and its starting height.
  void Start() override;
  /// Recolours the block from its height.
  void FixedUpdate() override;

  /// The renderer whose own material is coloured.
  Ref<MeshRenderer> m;
  /// The block's height at start.
  float tempy = 0;
};

}  // namespace rb
