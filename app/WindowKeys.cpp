/*
 * Turns key presses into screenshots or a saved overlay setting, and reports each screenshot's
 * outcome. TakeScreenshot sets the note and zeroes its age. OnFrameBegin ages it until AppendUi
 * stops drawing it.
 */
#include "app/WindowKeys.h"

#include <ctime>
#include <fmt/format.h>

#include "engine/core/Log.h"

#include "engine/input/InputState.h"
#include "engine/store/ConfigFile.h"

#include "app/FootNote.h"

namespace rb {
namespace {

// "ringbound-YYYYMMDD-HHMMSS.png" at the local time; "-2", "-3" ... when one already exists.
std::filesystem::path FreeName(const std::filesystem::path& folder) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::filesystem::path file = folder / fmt::format("ringbound-{}.png", stamp);
  // The stamp resolves to one second, so a second shot within that second finds the first file and
  // takes "-2".
  for (int n = 2; std::filesystem::exists(file); ++n) {
    file = folder / fmt::format("ringbound-{}-{}.png", stamp, n);
  }
  return file;
}

}  // namespace

void WindowKeys::OnInput() {
  if (input_.GetKeyDown("f12")) TakeScreenshot();
  if (input_.GetKeyDown("f10")) {
    // A reference, so the flip changes config_'s own value before Save runs.
    bool& overlay = config_.values().fpsOverlay;
    overlay = !overlay;
    config_.Save();
  }
}

void WindowKeys::TakeScreenshot() {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path file = FreeName(folder);
  std::string error;
  if (writer_(file, error)) {
    Log::Info("screenshot", "screenshot saved to {}", file.string());
    note_ = "Screenshot saved to " + file.string();
  } else {
    Log::Warning("screenshot", "no screenshot: {}", error);
    note_ = "No screenshot: " + error;
  }
  // Restarts the full four seconds, on success or failure, even if an earlier note was still
  // showing.
  noteShownFor_ = 0;
}

void WindowKeys::AppendUi(UiDrawList& out) {
  if (noteShownFor_ >= kNoteSeconds) return;
  AppendFootNote(out, {140.0f, 666.0f, 1000.0f, 40.0f}, {0.06f, 0.09f, 0.15f, 0.85f}, note_, 20.0f);
}

}  // namespace rb
