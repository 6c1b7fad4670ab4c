#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace rb {

class GameObject;
class TypeRegistry;

/// The battle interface's power and stamina buttons. Lists left empty in the scene are filled,
/// when the interface starts, with every active object tagged "PowerBtn" / "StaminaBtn".
class BattleBtns : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);
  void Start() override;

  std::vector<Ref<GameObject>> PowerBtns;
  std::vector<Ref<GameObject>> StaminaBtns;
};

}  // namespace rb
