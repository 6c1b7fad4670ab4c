#pragma once

namespace rb {

/// Turns SIGINT, SIGTERM and SIGHUP (Ctrl+C, a plain `kill`, a closed terminal) into a request to
/// quit, so the frame loop ends as after a quit and pending store writes are saved.
class QuitSignal {
 public:
  /// Installs the handlers (once; later calls do nothing).
  static void Install();
  /// True once one of the signals has arrived.
  static bool Raised();
  /// The number of the first of those signals to arrive, or 0.
  static int Number();
};

}  // namespace rb
