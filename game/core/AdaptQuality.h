#pragma once
#include "core/Behaviour.h"
#include "core/Ref.h"
#include "ui/Text.h"

namespace rb {

class TypeRegistry;

/// Measures the frame rate and switches the rendering quality between the low, medium and high
/// levels of the settings controller every `interval` seconds.
class AdaptQuality : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  /// One step of the running mean of the per-frame rates; returns the new mean.
  float UpdateCumulativeAverageFPS(float newFPS);

  int numberOfDataPoints = 0;
  float currentAverageFps = 0;
  float interval = 5;
  Ref<Text> FPSText;
  int MaxLowFPS = 20;
  int MaxMedFPS = 40;
  static Ref<GameObject> instance;
  bool DebugFPS = false;

 private:
  Sequence Adapt();
};

}  // namespace rb
