#pragma once
#include "engine/core/EngineSystem.h"

#include "engine/render/UiOverlay.h"

namespace rb {

class PrefsStore;

/// What a player must know about their saved progress, as a note at the foot of the window:
/// for the first seconds of a run, that progress will not be saved this session (the player data
/// store could only be opened for reading); and for as long as saving fails (a full disk), that
/// progress is not saved yet and the game keeps trying. The log says each once too; this is the
/// part a player sees.
class StoreNote : public EngineSystem, public UiOverlay {
 public:
  /// How long the read-only note stays, in real seconds.
  static constexpr double kSeconds = 10.0;
  static constexpr const char* kText = "Progress will not be saved this session";
  static constexpr const char* kFailingText =
      "Progress could not be saved (is the disk full?) - still trying";

  explicit StoreNote(const PrefsStore& store) : store_(store) {}

  void OnFrameBegin(double unscaledDeltaTime) override { shownFor_ += unscaledDeltaTime; }
  void AppendUi(UiDrawList& out) override;

 private:
  const PrefsStore& store_;
  double shownFor_ = 0;
};

}  // namespace rb
