#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/EngineSystem.h"

#include "engine/render/UiOverlay.h"

namespace rb {

class ConfigFile;
class InputState;

/// The window's comfort keys: F12 writes the last frame as
/// "ringbound-YYYYMMDD-HHMMSS.png" (local time) into `folder` and shows its path at the foot of
/// the window for a few seconds; F10 shows or hides the frame-rate overlay (kept in the settings
/// file).
class WindowKeys : public EngineSystem, public UiOverlay {
 public:
  /// How a screenshot is written (the application's one way); false with the error set.
  using Writer = std::function<bool(const std::filesystem::path& file, std::string& error)>;
  /// How long the note stays, in real seconds.
  static constexpr double kNoteSeconds = 4.0;

  WindowKeys(const InputState& input, ConfigFile& config, Writer writer)
      : input_(input), config_(config), writer_(std::move(writer)) {}

  void OnFrameBegin(double unscaledDeltaTime) override { noteShownFor_ += unscaledDeltaTime; }
  /// F12 and F10, read before the ad overlay uses up the input of a frame with an ad.
  void OnInput() override;
  void AppendUi(UiDrawList& out) override;

  /// Writes a screenshot now; the note says where, or why not.
  void TakeScreenshot();
  /// The note on screen now (empty once it has gone).
  std::string note() const { return noteShownFor_ < kNoteSeconds ? note_ : std::string(); }

  std::filesystem::path folder;

 private:
  const InputState& input_;
  ConfigFile& config_;
  Writer writer_;
  std::string note_;
  double noteShownFor_ = kNoteSeconds;
};

}  // namespace rb
