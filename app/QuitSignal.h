#pragma once

namespace rb {

/// Turns SIGINT, SIGTERM and SIGHUP (Ctrl+C, a plain `kill`, a closed terminal) into a request to
/// quit, so the frame loop ends as after a quit and pending store writes are saved. SIGPIPE is
/// ignored: when the reader of the game's output goes away, the game plays on without it.
class QuitSignal {
 public:
  /// Installs the handlers and ignores SIGPIPE (once; later calls do nothing).
  static void Install();
  /// True once one of the signals has arrived.
  static bool Raised();
  /// The number of the first of those signals to arrive, or 0.
  static int Number();
  /// The exit code of a run the signal ended: 128 + its number, as a shell reports a process a
  /// signal ended (143 for SIGTERM), so a supervisor can tell it from a normal quit.
  static int ExitCode();
};

}  // namespace rb
