#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

namespace rb {

class TypeRegistry;

/// The options of the block test scene: random colours instead of height colours, and whether
/// Space builds (scales the blocks) or bumps them. The first manager to start is in charge.
class testManager : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);
  /// Becomes the published manager, or removes itself when one is already live.
  void Start() override;
  /// Control action of the randomize toggle.
  void ChkBtn(bool b);

  /// The live manager.
  static Ref<testManager> instance;
  /// Colour blocks randomly instead of by height.
  bool Randomize = false;
  /// Space builds instead of bumping.
  bool BuildingMode = false;
};

/// Random red, green and blue in 0..1 with alpha 1, drawn in that order.
Color RandomBlockColor();

}  // namespace rb
