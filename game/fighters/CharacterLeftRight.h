#pragma once
#include "engine/core/Behaviour.h"

namespace rb {

class TypeRegistry;

/// A marker the menu scenes carry; it has no behaviour of its own.
class CharacterLeftRight : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);
};

}  // namespace rb
