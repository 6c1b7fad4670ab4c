#pragma once

namespace rb {

/// Turns SIGINT and SIGTERM (Ctrl+C, a plain `kill`) into a request to quit, so the frame loop
/// ends as after a quit and pending store writes are saved.
class QuitSignal {
 public:
  /// Installs the handlers (once; later calls do nothing).
  static void Install();
  /// True once either signal has arrived.
  static bool Raised();
};

}  // namespace rb
