#pragma once
#include <array>
#include <string>

#include "core/Behaviour.h"

namespace rb {

class TypeRegistry;

/// Starts every crowd member's clip player on a random cheer at a random point of the clip.
class Audience : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);
  void Start() override;

  std::array<std::string, 6> names = {"idle", "applause", "applause2", "celebration", "celebration2",
                                      "celebration3"};
};

}  // namespace rb
