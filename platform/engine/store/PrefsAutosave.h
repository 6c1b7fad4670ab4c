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
  /// The longest wait between two tries while saves keep failing (a disk that stays full).
  static constexpr double kMaxRetrySeconds = 60.0;

  explicit PrefsAutosave(PrefsStore& store, double delaySeconds = kDelaySeconds);

  /// Counts the frame's real time while writes are pending; saves once they are `delaySeconds`
  /// old. While saves fail, each try waits twice as long as the one before, up to
  /// kMaxRetrySeconds, and the tries go on for as long as the game runs.
  void OnFrameBegin(double unscaledDeltaTime) override;
  /// Saves the pending writes now (the window lost the focus, the game quits).
  void Flush();

 private:
  /// How long the pending writes wait for their next try, given the failures so far.
  double RetryDelay() const;

  PrefsStore& store_;
  double delaySeconds_;
  double pendingSeconds_ = 0;  // real time since the pending writes were seen, or last tried
};

}  // namespace rb
