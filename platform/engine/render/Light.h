#pragma once
#include <array>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/EnumNames.h"
#include "engine/core/MathTypes.h"

namespace rb {

class TypeRegistry;

/// What kind of light a Light component casts.
enum class LightType { Directional, Point };
template <>
struct EnumNames<LightType> {
  static constexpr std::array<std::string_view, 2> names = {"Directional", "Point"};
};

/// A light in the scene. A directional light shines along its object's +Z; a point light shines
/// from its object's position and fades out at `range`. Switch it off with SetEnabled(false).
class Light : public Behaviour {
 public:
  /// Registers the type, its fields and actions.
  static void Register(TypeRegistry& registry);

  /// Brightness multiplier.
  float intensity() const { return intensity_; }
  /// Sets the brightness; negative values are clamped to 0.
  void SetIntensity(float value);

  LightType lightType = LightType::Directional;  ///< directional or point
  Color color{1, 1, 1, 1};                       ///< light colour (alpha unused)
  float range = 10.0f;                           ///< point lights: distance where the light ends
  bool shadows = true;                           ///< directional lights: casts shadows

 private:
  float intensity_ = 1.0f;
};

}  // namespace rb
