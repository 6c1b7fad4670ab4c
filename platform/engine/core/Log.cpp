#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace rb {
namespace {

struct Sinks {
  std::mutex mutex;
  std::vector<LogSink*> list;
};

Sinks& AllSinks() {
  static Sinks sinks;
  return sinks;
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  Sinks& sinks = AllSinks();
  std::lock_guard lock(sinks.mutex);
  for (LogSink* sink : sinks.list) sink->Write(level, text);
}

std::shared_ptr<void> Log::Attach(LogSink& sink) {
  Sinks& sinks = AllSinks();
  {
    std::lock_guard lock(sinks.mutex);
    sinks.list.push_back(&sink);
  }
  LogSink* attached = &sink;
  return std::shared_ptr<void>(attached, [](void* p) {
    Sinks& all = AllSinks();
    std::lock_guard lock(all.mutex);
    auto it = std::find(all.list.begin(), all.list.end(), static_cast<LogSink*>(p));
    if (it != all.list.end()) all.list.erase(it);
  });
}

void ConsoleLogSink::Write(LogLevel level, std::string_view text) {
  std::fprintf(stderr, "%s %.*s\n", level == LogLevel::Error ? "[error]" : "[info]",
               static_cast<int>(text.size()), text.data());
}

void CaptureLogSink::Write(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::string(text)});
}

std::vector<CaptureLogSink::Line> CaptureLogSink::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool CaptureLogSink::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

int CaptureLogSink::Count(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) {
    return l.text.find(fragment) != std::string::npos;
  }));
}

void CaptureLogSink::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace rb
