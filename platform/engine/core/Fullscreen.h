#pragma once

namespace rb {

/// What can switch the game's window between windowed and fullscreen; the app implements it
/// for the window it shows.
class FullscreenSwitch {
 public:
  virtual ~FullscreenSwitch() = default;
  virtual bool IsFullscreen() const = 0;
  /// Logs and stays as it is when the switch fails.
  virtual void SetFullscreen(bool fullscreen) = 0;
};

/// The window's fullscreen mode, for a game's settings. Without an installed switch (headless
/// runs, tests) asking changes nothing and the game reads as windowed.
class Fullscreen {
 public:
  /// Installs the switch in use (null removes it); the caller keeps it alive while installed.
  static void Install(FullscreenSwitch* fullscreenSwitch);
  static bool IsOn();
  static void Set(bool fullscreen);
};

}  // namespace rb
