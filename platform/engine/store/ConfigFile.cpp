/*
 * Turns the settings document into ConfigValues and back. Load starts from the defaults and lets
 * FromJson replace those the document holds in a usable form; Save writes ToJson of the same
 * values to a temporary file and renames that over the old one. Edits made through values() reach
 * the disk only when Save is called.
 */
#include "engine/store/ConfigFile.h"

#include <fstream>
#include <sstream>
#include <unistd.h>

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
  // Reset first, so each early return below leaves the defaults and not values from an earlier
  // Load.
  values_ = ConfigValues();
  std::ifstream in(path_);
  if (!in) return;  // not written yet: the defaults
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions switched off, a syntax error comes back as a discarded value, which the next
  // check catches.
  nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    Log::Warning("settings", "{} is damaged (not a JSON object); using the default settings",
                 path_.string());
    return;
  }
  values_ = FromJson(json);
}

ConfigValues ConfigFile::FromJson(const nlohmann::json& json) {
  ConfigValues values;
  if (auto window = json.find("window"); window != json.end() && window->is_object()) {
    WindowPlacement& w = values.window;
    Read(*window, "width", w.width);
    Read(*window, "height", w.height);
    auto x = window->find("x"), y = window->find("y");
    // A position counts only as a pair: "x" without a valid "y" leaves both unset.
    if (x != window->end() && y != window->end() && x->is_number_integer() &&
        y->is_number_integer()) {
      w.x = x->get<int>();
      w.y = y->get<int>();
    }
    Read(*window, "fullscreen", w.fullscreen);
    // A size below 1 drops the whole placement: width 0 with fullscreen true gives 1280 x 720,
    // windowed and with no position.
    if (w.width < 1 || w.height < 1) w = WindowPlacement();
  }
  Read(json, "vsync", values.vsync);
  Read(json, "fpsOverlay", values.fpsOverlay);
  if (auto bindings = json.find("bindings"); bindings != json.end()) values.bindings = *bindings;
  return values;
}

nlohmann::json ConfigFile::ToJson(const ConfigValues& values) {
  nlohmann::json window = {{"width", values.window.width},
                           {"height", values.window.height},
                           {"fullscreen", values.window.fullscreen}};
  // An unset position is left out, so FromJson reads it back as unset.
  if (values.window.x && values.window.y) {
    window["x"] = *values.window.x;
    window["y"] = *values.window.y;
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
