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

}  // namespace

std::filesystem::path DefaultDataDirectory() {
  // Relative values are ignored, as the XDG base directory rules ask.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && std::filesystem::path(xdg).is_absolute())
    return std::filesystem::path(xdg) / "ringbound";
  return HomeDirectory() / ".local" / "share" / "ringbound";
}

std::filesystem::path DefaultCacheDirectory() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && std::filesystem::path(xdg).is_absolute())
    return std::filesystem::path(xdg) / "ringbound";
  return HomeDirectory() / ".cache" / "ringbound";
}

}  // namespace rb
