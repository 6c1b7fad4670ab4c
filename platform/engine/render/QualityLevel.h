#pragma once
#include <string>

namespace rb {

/// One row of the quality table: how much work the renderer spends on a frame.
struct QualityLevel {
  std::string name;  ///< shown in the settings screen
  float resolutionScale =
      1.0f;                     ///< 3D scene rendered at this fraction of the viewport, then scaled
  int msaaSamples = 1;          ///< samples per pixel for the 3D scene; 1 means no anti-aliasing
  bool shadows = false;         ///< directional light casts shadows
  int shadowMapSize = 0;        ///< shadow map width and height in texels (0 without shadows)
  int shadowFilterRadius = 0;   ///< percentage-closer filter radius: (2r+1)² taps per pixel
  float shadowDistance = 0.0f;  ///< shadows cover the view up to this distance from the camera
  int pointLightLimit = 0;      ///< most point lights that light one object
};

}  // namespace rb
