#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fmt/format.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rb {

/// Severity of a log line, lowest first.
enum class LogLevel { Debug, Info, Warning, Error };

/// Receives every log line at or above the log's level; the console sink and the capture sink
/// implement it. Called from whichever thread logs, one line at a time.
class LogSink {
 public:
  virtual ~LogSink() = default;
  /// One line: its level, the subsystem tag ("" for none) and the message exactly as logged.
  virtual void Write(LogLevel level, std::string_view tag, std::string_view text) = 0;
};

/// The engine's log, written through spdlog: every line goes to every attached sink, in attach
/// order. A line may carry a subsystem tag ("audio", "store", ...) that the console shows beside
/// the level; the message text itself is what sinks and tests see. With no sink attached, error
/// lines still reach standard error. Thread-safe.
///
///   Log::Info("loaded 3 scenes");                              // untagged
///   Log::Warning("audio", "{}; playing without sound", error); // tagged, formatted
class Log {
 public:
  /// Writes an untagged line as it is.
  static void Info(std::string_view text) { Write(LogLevel::Info, {}, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, {}, text); }

  /// Writes a line tagged `tag`, formatted with fmt; formatting is skipped below the level.
  template <class... Args>
  static void Debug(std::string_view tag, fmt::format_string<Args...> format, Args&&... args) {
    Format(LogLevel::Debug, tag, format, std::forward<Args>(args)...);
  }
  template <class... Args>
  static void Info(std::string_view tag, fmt::format_string<Args...> format, Args&&... args) {
    Format(LogLevel::Info, tag, format, std::forward<Args>(args)...);
  }
  template <class... Args>
  static void Warning(std::string_view tag, fmt::format_string<Args...> format, Args&&... args) {
    Format(LogLevel::Warning, tag, format, std::forward<Args>(args)...);
  }
  template <class... Args>
  static void Error(std::string_view tag, fmt::format_string<Args...> format, Args&&... args) {
    Format(LogLevel::Error, tag, format, std::forward<Args>(args)...);
  }

  /// True when lines of `level` are written (the level is Info until changed).
  static bool Enabled(LogLevel level);
  /// Writes only lines of `level` and above, to every sink.
  static void SetLevel(LogLevel level);
  /// The level named `name` ("debug", "info", "warning" or "error"); false when it names none.
  static bool ParseLevel(std::string_view name, LogLevel& level);

  /// Attaches a sink; the returned token detaches it when destroyed. The sink must outlive it.
  [[nodiscard]] static std::shared_ptr<void> Attach(LogSink& sink);

 private:
  /// Writes a finished line; dropped when `level` is below the log's level.
  static void Write(LogLevel level, std::string_view tag, std::string_view text);
  template <class... Args>
  static void Format(LogLevel level, std::string_view tag, fmt::format_string<Args...> format,
                     Args&&... args) {
    if (!Enabled(level)) return;
    Write(level, tag, fmt::vformat(format, fmt::make_format_args(args...)));
  }
};

/// Writes lines to standard error as "[level] text", or "[level] [tag] text" for a tagged line;
/// the level is coloured when standard error is a terminal.
class ConsoleLogSink : public LogSink {
 public:
  ConsoleLogSink();
  ~ConsoleLogSink() override;
  void Write(LogLevel level, std::string_view tag, std::string_view text) override;

 private:
  struct Terminal;
  std::unique_ptr<Terminal> terminal_;
};

/// Writes lines to a file as "YYYY-MM-DD HH:MM:SS.mmm [level] [tag] text", each flushed at once
/// so a run that is cut short keeps its last lines. A line that comes again right after itself
/// is counted instead of written: the next different line (or closing the file) first writes it
/// once more with "(repeated N more times)". A run's file stops at about `maxBytes`, with a line
/// that says so.
class FileLogSink : public LogSink {
 public:
  /// Far more than a run logs unless something goes wrong over and over.
  static constexpr std::uintmax_t kMaxBytes = 64u << 20;

  /// Starts a new log at `file`: the previous one becomes FILE.1, FILE.1 becomes FILE.2 and so on,
  /// keeping `keptOld` earlier files (the oldest goes). Creates the folder when missing. Null
  /// with `error` set to one line when the file cannot be written.
  static std::unique_ptr<FileLogSink> OpenRotated(const std::filesystem::path& file, int keptOld,
                                                  std::string& error,
                                                  std::uintmax_t maxBytes = kMaxBytes);
  ~FileLogSink() override;
  void Write(LogLevel level, std::string_view tag, std::string_view text) override;

 private:
  struct File;
  explicit FileLogSink(std::unique_ptr<File> file);
  std::unique_ptr<File> file_;
};

/// Keeps the most recent lines it receives, for tests and the scenario runner to read back.
/// At most `capacity` lines are held (older ones are dropped first), so a long run does not grow
/// without bound. Fragments named with Track are counted over every line received after that,
/// which keeps Count and Contains exact for them however many lines were dropped.
class CaptureLogSink : public LogSink {
 public:
  /// Lines held by default: far more than a test or a scenario step logs between checks.
  static constexpr size_t kDefaultCapacity = 4096;

  struct Line {
    LogLevel level;
    std::string tag;
    std::string text;
  };

  explicit CaptureLogSink(size_t capacity = kDefaultCapacity) : capacity_(capacity) {}

  void Write(LogLevel level, std::string_view tag, std::string_view text) override;
  /// A copy of the lines held, oldest first.
  std::vector<Line> Lines() const;
  /// Counts `fragment` in every line from now on, starting from the lines held now.
  void Track(std::string_view fragment);
  /// True when a line contains `fragment` (see Count).
  bool Contains(std::string_view fragment) const;
  /// Lines that contain `fragment`: every one since Track for a tracked fragment, else those held.
  int Count(std::string_view fragment) const;
  /// Forgets every line and every count (tracked fragments stay tracked, from zero).
  void Clear();

 private:
  int CountHeld(std::string_view fragment) const;

  const size_t capacity_;
  mutable std::mutex mutex_;
  std::deque<Line> lines_;
  std::map<std::string, int, std::less<>> tracked_;
};

}  // namespace rb
