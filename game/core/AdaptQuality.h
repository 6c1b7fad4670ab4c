#pragma once
#include <optional>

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
  /// Restores the level the player chose in an earlier run (unless the command line pinned one)
  /// and starts the adaptation loop, which decides only while `adaptive` is set.
  void Start() override;
  /// Counts the last frame's rate into the average and shows it on FPSText, as a whole number,
  /// while the settings' frame-rate overlay is on (F10, the settings screen) or DebugFPS is set.
  /// Every frame, so the counter goes on while the game is paused.
  void Update() override;
  /// With DebugFPS, logs the average.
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

  /// The store key of the level the player chose in the settings (0..5); -1 or absent: the frame
  /// rate chooses.
  static constexpr const char* kChosenLevelKey = "QualityLevel";
  /// The player's choice in the settings, kept in the store: `level` holds from now on and at
  /// every later start, no level (nullopt) gives the choice back to the frame rate.
  static void Choose(std::optional<int> level);

 private:
  Sequence Adapt();
  /// Switches to the level of the band the average falls in.
  void Decide() const;
  void RestoreChosenLevel();
};

}  // namespace rb
