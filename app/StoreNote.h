#pragma once
#include "engine/core/EngineSystem.h"

#include "engine/render/UiOverlay.h"

namespace rb {

/// A short note at the foot of the window, for the first seconds of a run, that progress will not
/// be saved this session (the player data store could only be opened for reading). The log says
/// it once too; this is the part a player sees.
class StoreNote : public EngineSystem, public UiOverlay {
 public:
  /// How long the note stays, in real seconds.
  static constexpr double kSeconds = 10.0;
  static constexpr const char* kText = "Progress will not be saved this session";

  void OnFrameBegin(double unscaledDeltaTime) override { shownFor_ += unscaledDeltaTime; }
  void AppendUi(UiDrawList& out) override;

 private:
  double shownFor_ = 0;
};

}  // namespace rb
