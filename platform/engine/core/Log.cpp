/*
 * Filters log lines by level and passes them to the attached sinks, with spdlog as the carrier. A
 * line goes from Log::Write to the logger named after its tag, then through one shared
 * distributing sink to an adapter for each attached LogSink. The console and file sinks format
 * lines with spdlog sinks of their own, while the capture sink keeps lines in memory to be
 * searched and counted. The handle returned by Attach controls how long a sink stays connected.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <spdlog/logger.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <unordered_map>

namespace rb {
namespace {

spdlog::level::level_enum ToSpdlog(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return spdlog::level::debug;
    case LogLevel::Info:
      return spdlog::level::info;
    case LogLevel::Warning:
      return spdlog::level::warn;
    case LogLevel::Error:
      return spdlog::level::err;
  }
  // Reached only by a value outside the four enumerators, which is treated as an error.
  return spdlog::level::err;
}

LogLevel FromSpdlog(spdlog::level::level_enum level) {
  switch (level) {
    case spdlog::level::trace:
    case spdlog::level::debug:
      return LogLevel::Debug;
    case spdlog::level::info:
      return LogLevel::Info;
    case spdlog::level::warn:
      return LogLevel::Warning;
    // Critical, and whatever else spdlog defines above warn, folds into Error, since LogLevel has
    // nothing higher.
    default:
      return LogLevel::Error;
  }
}

std::string_view View(spdlog::string_view_t s) { return {s.data(), s.size()}; }

/// Hands spdlog's lines to one of our sinks: the tag travels as the logger's name.
class SinkAdapter final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
 public:
  explicit SinkAdapter(LogSink& sink) : sink_(sink) {}

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    // Passes the bare text without spdlog's formatting, as views into the message, so a sink that
    // keeps a line must copy it.
    sink_.Write(FromSpdlog(msg.level), View(msg.logger_name), View(msg.payload));
  }
  void flush_() override {}

 private:
  // Not owned: the sink must outlive the handle that Attach returned for it.
  LogSink& sink_;
};

/// One logger per tag, all writing into one distributing sink that holds the attached sinks.
/// The distributing sink serialises lines, so every sink sees them one at a time, in order.
class Loggers {
 public:
  Loggers() : router_(std::make_shared<spdlog::sinks::dist_sink_mt>()) {
    router_->set_level(spdlog::level::trace);
  }

  // Finds or makes the tag's logger under the lock, as lines may come from several threads.
  // Loggers are never dropped, so the map grows by one for each distinct tag.
  std::shared_ptr<spdlog::logger> For(std::string_view tag) {
    std::lock_guard lock(mutex_);
    auto it = byTag_.find(std::string(tag));
    if (it != byTag_.end()) return it->second;
    auto logger = std::make_shared<spdlog::logger>(std::string(tag), router_);
    logger->set_level(spdlog::level::trace);  // the level is checked once, in Log::Write
    byTag_.emplace(std::string(tag), logger);
    return logger;
  }

  void Add(std::shared_ptr<spdlog::sinks::sink> sink) {
    router_->add_sink(std::move(sink));
    ++attached_;
  }
  void Remove(const std::shared_ptr<spdlog::sinks::sink>& sink) {
    router_->remove_sink(sink);
    --attached_;
  }
  bool HasSinks() const { return attached_.load() > 0; }

 private:
  std::shared_ptr<spdlog::sinks::dist_sink_mt> router_;
  // Atomic, so that HasSinks can be asked for each line without taking a lock.
  std::atomic<int> attached_{0};
  std::mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<spdlog::logger>> byTag_;
};

Loggers& AllLoggers() {
  // Built on first use, so logging works even from another file's static initialisers.
  static Loggers loggers;
  return loggers;
}

// Relaxed access is enough for this value, because no other data is published through it.
std::atomic<LogLevel> g_level{LogLevel::Info};

/// Prints "[tag] " for a tagged line and nothing for an untagged one.
class TagFlag final : public spdlog::custom_flag_formatter {
 public:
  void format(const spdlog::details::log_msg& msg, const std::tm&,
              spdlog::memory_buf_t& dest) override {
    if (msg.logger_name.size() == 0) return;
    dest.push_back('[');
    dest.append(msg.logger_name.data(), msg.logger_name.data() + msg.logger_name.size());
    dest.push_back(']');
    dest.push_back(' ');
  }
  std::unique_ptr<custom_flag_formatter> clone() const override {
    // The flag holds no state, so a new one serves as the copy spdlog needs when it clones a
    // formatter.
    return std::make_unique<TagFlag>();
  }
};

}  // namespace

void Log::Write(LogLevel level, std::string_view tag, std::string_view text) {
  if (!Enabled(level)) return;
  Loggers& loggers = AllLoggers();
  // Lines below Error carry on to the distributing sink and vanish there when nothing is attached.
  if (!loggers.HasSinks() && level == LogLevel::Error) {
    // An error is never lost: with nothing attached (a bare test, a tool) it goes to the console.
    static ConsoleLogSink fallback;
    fallback.Write(level, tag, text);
    return;
  }
  loggers.For(tag)->log(ToSpdlog(level), spdlog::string_view_t(text.data(), text.size()));
}

// Relies on LogLevel's values rising with severity: at Warning, Info is dropped while Warning and
// Error pass.
bool Log::Enabled(LogLevel level) { return level >= g_level.load(std::memory_order_relaxed); }

void Log::SetLevel(LogLevel level) { g_level.store(level, std::memory_order_relaxed); }

// The match is exact and case-sensitive, so "Warning" is refused; on failure `level` keeps its
// earlier value.
bool Log::ParseLevel(std::string_view name, LogLevel& level) {
  static constexpr std::pair<std::string_view, LogLevel> kNames[] = {{"debug", LogLevel::Debug},
                                                                     {"info", LogLevel::Info},
                                                                     {"warning", LogLevel::Warning},
                                                                     {"error", LogLevel::Error}};
  for (const auto& [known, value] : kNames) {
    if (name == known) {
      level = value;
      return true;
    }
  }
  return false;
}

std::shared_ptr<void> Log::Attach(LogSink& sink) {
  auto adapter = std::make_shared<SinkAdapter>(sink);
  AllLoggers().Add(adapter);
  // The handle owns nothing by itself: its deleter holds the adapter and detaches it when the last
  // copy of the handle goes. A caller that discards the handle detaches the sink at once.
  return std::shared_ptr<void>(adapter.get(), [adapter](void*) { AllLoggers().Remove(adapter); });
}

struct ConsoleLogSink::Terminal {
  spdlog::sinks::stderr_color_sink_mt sink;
};

ConsoleLogSink::ConsoleLogSink() : terminal_(std::make_unique<Terminal>()) {
  auto formatter = std::make_unique<spdlog::pattern_formatter>();
  // The flag must be added before set_pattern, which compiles the pattern with the flags known by
  // then. An error tagged "physics" comes out as "[error] [physics] text", with only the level
  // coloured.
  formatter->add_flag<TagFlag>('*').set_pattern("%^[%l]%$ %*%v");
  terminal_->sink.set_formatter(std::move(formatter));
}

ConsoleLogSink::~ConsoleLogSink() = default;

void ConsoleLogSink::Write(LogLevel level, std::string_view tag, std::string_view text) {
  // Calls the sink directly, past the loggers and their router, which is what lets Log::Write use
  // this class as its fallback.
  terminal_->sink.log(spdlog::details::log_msg(spdlog::string_view_t(tag.data(), tag.size()),
                                               ToSpdlog(level),
                                               spdlog::string_view_t(text.data(), text.size())));
}

struct FileLogSink::File {
  File(const std::filesystem::path& path, std::uintmax_t limit)
      : sink(path.string()), maxBytes(limit) {}

  void Put(LogLevel level, std::string_view tag, std::string_view text) {
    sink.log(spdlog::details::log_msg(spdlog::string_view_t(tag.data(), tag.size()),
                                      ToSpdlog(level),
                                      spdlog::string_view_t(text.data(), text.size())));
    // Flushed after each line, so that lines already written survive if the process then crashes.
    sink.flush();
  }
  // Writes how often the last line came again after it was written, if it did.
  void PutRepeats() {
    if (repeats == 0) return;
    // Repeats the text with its own level and tag, so the count can be read alone. A line sent
    // four times is written once, then once more with "(repeated 3 more times)".
    Put(lastLevel, lastTag,
        repeats == 1 ? fmt::format("{} (repeated once more)", lastText)
                     : fmt::format("{} (repeated {} more times)", lastText, repeats));
    repeats = 0;
  }

  spdlog::sinks::basic_file_sink_mt sink;
  const std::uintmax_t maxBytes;
  std::mutex mutex;  // guards what follows
  LogLevel lastLevel = LogLevel::Info;
  std::string lastTag, lastText;
  std::uint64_t repeats = 0;
  std::uintmax_t bytes = 0;  // about what has been written: the texts and the stamps
  bool full = false;
};

std::unique_ptr<FileLogSink> FileLogSink::OpenRotated(const std::filesystem::path& file,
                                                      int keptOld, std::string& error,
                                                      std::uintmax_t maxBytes) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) {
    error =
        fmt::format("cannot make the log folder {}: {}", file.parent_path().string(), ec.message());
    return nullptr;
  }
  // Oldest first, so each file moves into the place the one before it has just left. A file
  // that is missing (fewer runs so far) or moved by another game starting at once is passed over.
  auto numbered = [&](int n) {
    return n == 0 ? file : std::filesystem::path(file.string() + "." + std::to_string(n));
  };
  // With keptOld 2, "x.log.1" moves to "x.log.2", replacing the oldest, and then "x.log" moves to
  // "x.log.1".
  for (int n = keptOld - 1; n >= 0; --n) {
    std::error_code ignored;
    std::filesystem::rename(numbered(n), numbered(n + 1), ignored);
  }
  // spdlog reports a file it cannot open by throwing; here that becomes a null result with `error`
  // set.
  try {
    auto opened = std::make_unique<File>(file, maxBytes);
    auto formatter = std::make_unique<spdlog::pattern_formatter>();
    formatter->add_flag<TagFlag>('*').set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %*%v");
    opened->sink.set_formatter(std::move(formatter));
    return std::unique_ptr<FileLogSink>(new FileLogSink(std::move(opened)));
  } catch (const spdlog::spdlog_ex& e) {
    error = fmt::format("cannot write the log file {}: {}", file.string(), e.what());
    return nullptr;
  }
}

FileLogSink::FileLogSink(std::unique_ptr<File> file) : file_(std::move(file)) {}

FileLogSink::~FileLogSink() {
  std::lock_guard lock(file_->mutex);
  // Writes a count still pending from the last line. The lock ends with this body, before the
  // mutex inside file_ is destroyed.
  if (!file_->full) file_->PutRepeats();
}

void FileLogSink::Write(LogLevel level, std::string_view tag, std::string_view text) {
  File& f = *file_;
  std::lock_guard lock(f.mutex);
  if (f.full) return;
  // A line that comes again and again (a save failing every frame) is counted, not repeated.
  if (level == f.lastLevel && tag == f.lastTag && text == f.lastText) {
    ++f.repeats;
    return;
  }
  // The pending count goes out before the new line, so it stays next to the line it belongs to.
  f.PutRepeats();
  // The stamp, the level and the brackets take about 40 characters.
  f.bytes += text.size() + tag.size() + 40;
  // The line that would cross the limit is replaced by the notice. With a limit of 1000 and 950
  // counted, a 20-character text with a 7-character tag makes 1017, so the file closes to further
  // lines.
  if (f.bytes > f.maxBytes) {
    f.full = true;
    f.Put(LogLevel::Error, "log",
          fmt::format("this log file has reached {} bytes; the rest of this run's lines go to "
                      "the console only",
                      f.maxBytes));
    return;
  }
  f.Put(level, tag, text);
  f.lastLevel = level;
  f.lastTag = tag;
  f.lastText = text;
}

void CaptureLogSink::Write(LogLevel level, std::string_view tag, std::string_view text) {
  std::lock_guard lock(mutex_);
  for (auto& [fragment, count] : tracked_) {
    // Counts a line once per fragment, however often the fragment occurs in it. The count is kept
    // apart from lines_, so it still includes lines dropped later for space.
    if (text.find(fragment) != std::string_view::npos) ++count;
  }
  if (lines_.size() == capacity_) lines_.pop_front();
  lines_.push_back({level, std::string(tag), std::string(text)});
}

std::vector<CaptureLogSink::Line> CaptureLogSink::Lines() const {
  std::lock_guard lock(mutex_);
  // Returns a copy made under the lock, so the caller can walk it while other threads go on
  // logging.
  return {lines_.begin(), lines_.end()};
}

void CaptureLogSink::Track(std::string_view fragment) {
  std::lock_guard lock(mutex_);
  if (tracked_.find(fragment) == tracked_.end()) {
    // Starts from the matching lines still held; tracking the same fragment again leaves its count
    // alone.
    tracked_.emplace(std::string(fragment), CountHeld(fragment));
  }
}

bool CaptureLogSink::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

int CaptureLogSink::Count(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  auto it = tracked_.find(fragment);
  // With room for two lines and three matching ones written, a fragment tracked from the start
  // gives 3 and an untracked one gives 2.
  return it != tracked_.end() ? it->second : CountHeld(fragment);
}

// Takes no lock itself: its callers already hold mutex_.
int CaptureLogSink::CountHeld(std::string_view fragment) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) {
    return l.text.find(fragment) != std::string::npos;
  }));
}

void CaptureLogSink::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
  // Fragments stay tracked and only their counts restart.
  for (auto& entry : tracked_) entry.second = 0;
}

}  // namespace rb
