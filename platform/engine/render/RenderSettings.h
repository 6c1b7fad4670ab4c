#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace rb {

class TypeRegistry;

/// Scene-wide lighting and fog. The frame uses the first one on an active object; without one the
/// renderer's defaults apply.
class RenderSettings : public Component {
 public:
  /// Registers the type and its fields.
  static void Register(TypeRegistry& registry);

  /// The settings in force for the running engine's world, or nullptr when there are none.
  static RenderSettings* active();

  bool fog = false;                     ///< linear fog on or off
  float fogStartDistance = 0.0f;        ///< no fog nearer than this
  float fogEndDistance = 300.0f;        ///< full fog from here on
  Color fogColor{0.5f, 0.5f, 0.5f, 1};  ///< colour objects fade into
  Color ambientLight{1, 1, 1, 1};       ///< ambient colour
  float ambientIntensity = 0.2f;        ///< ambient light = ambientLight × ambientIntensity
  float reflectionIntensity = 1.0f;     ///< scales specular highlights
};

}  // namespace rb
