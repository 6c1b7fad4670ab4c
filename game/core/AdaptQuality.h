#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include "engine/ui/Text.h"

namespace rb {

class TypeRegistry;

/// Measures the frame rate and switches the rendering quality between the low, medium and high
/// levels of the settings controller every `interval` seconds.
class AdaptQuality : public Behaviour {
 public:
  /// Registers the class and its fields.
  static void Register(TypeRegistry& registry);

  /// Publishes the first controller's object (kept across scene loads); a later one destroys
  /// itself.
  void Awake() override;
  /// Starts the adaptation loop, unless the run pins the quality level.
  void Start() override;
  /// Counts the last frame's rate into the average.
  void Update() override;
  /// Shows the average on FPSText while the settings' frame-rate overlay is on (F10, the
  /// settings screen) or DebugFPS is set; DebugFPS also logs it.
  void FixedUpdate() override;
  /// One step of the running mean of the per-frame rates; returns the new mean.
  float UpdateCumulativeAverageFPS(float newFPS);

  /// Frames counted into the current average.
  int numberOfDataPoints = 0;
  /// Running mean of the frame rate since the last reset.
  float currentAverageFps = 0;
  /// Seconds between two quality decisions.
  float interval = 5;
  /// Optional label that shows the average.
  Ref<Text> FPSText;
  /// Averages below this select the low level.
  int MaxLowFPS = 20;
  /// Averages below this (and not below MaxLowFPS) select the medium level.
  int MaxMedFPS = 40;
  /// The object of the controller in effect.
  static Ref<GameObject> instance;
  /// Log the average and show it on FPSText (a debug aid).
  bool DebugFPS = false;
  /// False when the run pins the quality level itself (a level chosen on the command line for a
  /// test or a screenshot, or by the player in the settings): the controller then measures but
  /// takes no decision.
  static bool adaptive;

 private:
  Sequence Adapt();
};

}  // namespace rb
