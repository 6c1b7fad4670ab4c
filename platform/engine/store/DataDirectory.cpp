#include "engine/store/DataDirectory.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace rb {
namespace {

// $HOME, or the account's home directory from the password database when HOME is unset or empty.
std::filesystem::path HomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  const passwd* account = getpwuid(getuid());
  return account && account->pw_dir ? account->pw_dir : "";
}

// The game's folder under the XDG base directory that `variable` names, else under `fallback`
// below the home directory. Relative values are ignored, as the XDG base directory rules ask.
std::filesystem::path GameFolder(const char* variable, const std::filesystem::path& fallback) {
  const char* xdg = std::getenv(variable);
  if (xdg && std::filesystem::path(xdg).is_absolute())
    return std::filesystem::path(xdg) / "ringbound";
  return HomeDirectory() / fallback / "ringbound";
}

}  // namespace

std::filesystem::path DefaultDataDirectory() {
  return GameFolder("XDG_DATA_HOME", std::filesystem::path(".local") / "share");
}

std::filesystem::path DefaultCacheDirectory() { return GameFolder("XDG_CACHE_HOME", ".cache"); }

std::filesystem::path DefaultStateDirectory() {
  return GameFolder("XDG_STATE_HOME", std::filesystem::path(".local") / "state");
}

std::filesystem::path DefaultConfigDirectory() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && std::filesystem::path(xdg).is_absolute())
    return std::filesystem::path(xdg) / "ringbound";
  return HomeDirectory() / ".config" / "ringbound";
}

}  // namespace rb
