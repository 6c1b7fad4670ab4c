#include "engine/store/ConfigFile.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <fstream>
#include <unistd.h>

#include "engine/core/FileReader.h"
#include "engine/core/Log.h"

namespace rb {
namespace {

// Not owned: whoever installs a file must clear this with SetCurrent(nullptr) before destroying
// it.
ConfigFile* current = nullptr;

// Reads `key` of `object` into `out` when it holds a value of T's kind; otherwise `out` keeps
// its default.
template <class T>
void Read(const nlohmann::json& object, const char* key, T& out) {
  auto it = object.find(key);
  if (it == object.end()) return;
  if constexpr (std::is_same_v<T, bool>) {
    if (it->is_boolean()) out = it->template get<bool>();
  } else {
    // A number with a fraction part is no integer here, so 1280.0 keeps the default just as "1280"
    // does.
    if (it->is_number_integer()) out = it->template get<int>();
  }
}

}  // namespace

ConfigFile::ConfigFile(std::filesystem::path directory)
    : path_(std::move(directory) / "settings.json") {}

ConfigFile* ConfigFile::Current() { return current; }
void ConfigFile::SetCurrent(ConfigFile* file) { current = file; }

void ConfigFile::Load() {
  values_ = ConfigValues();
  RemoveStaleTemporaries();
  std::string text, problem;
  switch (FileReader::Read(path_, kMaxFileBytes, text, problem)) {
    case FileReader::Status::Missing:
      return;  // not written yet: the defaults
    case FileReader::Status::Refused:
      Log::Warning("settings", "{} {}; using the default settings", path_.string(), problem);
      return;
    case FileReader::Status::Read:
      break;
  }
  std::optional<ConfigValues> values = Parse(text);
  if (!values) {
    Log::Warning("settings", "{} is damaged (not a JSON object); using the default settings",
                 path_.string());
    return;
  }
  values_ = std::move(*values);
}

std::optional<ConfigValues> ConfigFile::Parse(std::string_view text) {
  // The parser itself keeps no recursion, but copying, writing and freeing a document do: a
  // hand-edited file nested thousands deep would overflow the stack there. Such a file is
  // refused while it is read, before any of it is built.
  bool tooDeep = false;
  const nlohmann::json json = nlohmann::json::parse(
      text,
      [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth > kMaxDepth) tooDeep = true;
        return !tooDeep;
      },
      false);
  if (tooDeep || json.is_discarded() || !json.is_object()) return std::nullopt;
  return FromJson(json);
}

void ConfigFile::RemoveStaleTemporaries() const {
  // Save writes "settings.json.tmp<pid>" and renames it; a run killed in between leaves it.
  const std::string prefix = path_.filename().string() + ".tmp";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(path_.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    pid_t pid = 0;
    const char* digits = name.data() + prefix.size();
    const auto [end, error] = std::from_chars(digits, name.data() + name.size(), pid);
    if (error != std::errc() || end != name.data() + name.size() || pid <= 0) continue;
    // A process of that number that still runs may be another game saving right now.
    if (pid != ::getpid() && (::kill(pid, 0) == 0 || errno != ESRCH)) continue;
    std::error_code removeError;
    if (std::filesystem::remove(entry.path(), removeError)) {
      Log::Info("settings", "removed {}, left by a run that ended while saving",
                entry.path().string());
    }
  }
}

ConfigValues ConfigFile::FromJson(const nlohmann::json& json) {
  ConfigValues values;
  if (auto window = json.find("window"); window != json.end() && window->is_object()) {
    WindowPlacement& w = values.window;
    Read(*window, "width", w.width);
    Read(*window, "height", w.height);
    auto x = window->find("x"), y = window->find("y");
    if (x != window->end() && y != window->end() && x->is_number_integer() &&
        y->is_number_integer()) {
      w.x = x->get<int>();
      w.y = y->get<int>();
    }
    Read(*window, "fullscreen", w.fullscreen);
    if (!w.SizeFits()) {
      Log::Warning("settings",
                   "the window size {}x{} is not one a window can have (1 to {}); "
                   "using {}x{}",
                   w.width, w.height, WindowPlacement::kMaxSize, WindowPlacement().width,
                   WindowPlacement().height);
      w = WindowPlacement();
    }
  }
  Read(json, "vsync", values.vsync);
  Read(json, "fpsOverlay", values.fpsOverlay);
  if (auto bindings = json.find("bindings"); bindings != json.end()) values.bindings = *bindings;
  return values;
}

nlohmann::json ConfigFile::ToJson(const ConfigValues& values) {
  // A size no window can have is never written: the next start would open no window.
  static const WindowPlacement kDefaultPlacement;
  const WindowPlacement& placement = values.window.SizeFits() ? values.window : kDefaultPlacement;
  nlohmann::json window = {{"width", placement.width},
                           {"height", placement.height},
                           {"fullscreen", placement.fullscreen}};
  if (placement.x && placement.y) {
    window["x"] = *placement.x;
    window["y"] = *placement.y;
  }
  return {{"window", window},
          {"vsync", values.vsync},
          {"fpsOverlay", values.fpsOverlay},
          {"bindings", values.bindings}};
}

bool ConfigFile::Save() const {
  std::error_code ec;
  // The error is not checked here: if the folder is missing, opening the temporary file fails and
  // the flush below reports it.
  std::filesystem::create_directories(path_.parent_path(), ec);
  // Written beside the file and renamed over it, so a crash mid-write leaves the old file.
  std::filesystem::path temp = path_;
  // The process id keeps two processes from writing to the same temporary file.
  temp += ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::trunc);
    out << ToJson(values_).dump(2) << '\n';
    // Buffered write errors may show only at the flush, and a failed open also ends here.
    if (!out.flush()) {
      Log::Warning("settings", "the settings could not be written to {}", temp.string());
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, path_, ec);
  if (ec) {
    Log::Warning("settings", "the settings could not be saved as {}: {}", path_.string(),
                 ec.message());
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace rb
