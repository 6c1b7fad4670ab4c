#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace rb {

/// Severity of a log line.
enum class LogLevel { Info, Error };

/// Receives every log line; the console sink and the test capture sink implement it.
class LogSink {
 public:
  virtual ~LogSink() = default;
  /// Called once per line, with the text exactly as logged.
  virtual void Write(LogLevel level, std::string_view text) = 0;
};

/// The engine's log. Lines go to every attached sink, in attach order. Thread-safe.
class Log {
 public:
  /// Writes an info line.
  static void Info(std::string_view text);
  /// Writes an error line.
  static void Error(std::string_view text);
  /// Writes a line of the given level.
  static void Write(LogLevel level, std::string_view text);
  /// Attaches a sink; the returned token detaches it when destroyed.
  [[nodiscard]] static std::shared_ptr<void> Attach(LogSink& sink);
};

/// Writes lines to standard error as "[info] text" or "[error] text".
class ConsoleLogSink : public LogSink {
 public:
  void Write(LogLevel level, std::string_view text) override;
};

/// Keeps every line it receives; tests and the scenario runner read them back.
class CaptureLogSink : public LogSink {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  void Write(LogLevel level, std::string_view text) override;
  /// A copy of the lines captured so far.
  std::vector<Line> Lines() const;
  /// True when some captured line contains `fragment`.
  bool Contains(std::string_view fragment) const;
  /// Number of captured lines that contain `fragment`.
  int Count(std::string_view fragment) const;
  /// Forgets every captured line.
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
};

}  // namespace rb
