#pragma once
#include <array>
#include <string>

#include "engine/core/Behaviour.h"

namespace rb {

class TypeRegistry;

/// Starts every crowd member's clip player on a random cheer at a random point of the clip.
class Audience : public Behaviour {
 public:
  /// Registers the class and its fields.
  static void Register(TypeRegistry& registry);
  /// Puts every clip player below on a looping cheer, out of step with the others.
  void Start() override;

  /// Clip names of the crowd animations; the last is never chosen.
  std::array<std::string, 6> names = {"idle",        "applause",     "applause2",
                                      "celebration", "celebration2", "celebration3"};
};

}  // namespace rb
