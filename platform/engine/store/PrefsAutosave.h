#pragma once
#include "engine/core/EngineSystem.h"

namespace rb {

class PrefsStore;

/// Saves the store's pending writes a short real time after the first of them, so a crash loses
/// at most that much play. An engine system: the app adds it, and each frame's unscaled duration
/// drives its timer, so game pauses and time scale do not delay a save. The app also calls Flush
/// when the window loses the focus.
class PrefsAutosave : public EngineSystem {
 public:
  /// Real seconds a write may stay pending before it is saved.
  static constexpr double kDelaySeconds = 2.0;

  explicit PrefsAutosave(PrefsStore& store, double delaySeconds = kDelaySeconds);

  /// Counts the frame's real time while writes are pending; saves once they are `delaySeconds`
  /// old. A failed save is tried again after another delay, not every frame.
  void OnFrameBegin(double unscaledDeltaTime) override;
  /// Saves the pending writes now (the window lost the focus, the game quits).
  void Flush();

 private:
  PrefsStore& store_;
  double delaySeconds_;
  double pendingSeconds_ = 0;  // real time since the pending writes were first seen
};

}  // namespace rb
