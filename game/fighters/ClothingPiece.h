#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace rb {

class GameObject;
class TypeRegistry;

/// A clothing piece that sits on more than one joint (two gloves, sleeves on both arms): the
/// fighter record switches the piece's object on the slot's joint, and the parts on the other
/// joints show exactly while it does.
class ClothingPiece : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);
  void OnEnable() override;
  void OnDisable() override;

  std::vector<Ref<GameObject>> parts;

 private:
  void ShowParts(bool show);
};

}  // namespace rb
