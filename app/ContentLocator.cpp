/*
 * Picks the game's content folder by testing candidate paths for a scenes/ folder. ForThisProgram
 * gathers the candidates from the command line, environment, running executable and build-time
 * paths, and Find then tests them in order. A folder the user named settles the search either way,
 * while the guessed ones are tried until one fits.
 */
#include "app/ContentLocator.h"

#include <cstdlib>
#include <fmt/format.h>
#include <system_error>

namespace rb {

bool ContentLocator::IsContentFolder(const std::filesystem::path& dir) {
  // With an error code, a missing or unreadable path gives false instead of throwing.
  std::error_code ec;
  return std::filesystem::is_directory(dir / "scenes", ec);
}

ContentLocator ContentLocator::ForThisProgram(
    const std::optional<std::filesystem::path>& commandLine) {
  Places places;
  places.commandLine = commandLine;
  // An empty variable counts as unset, so the search goes on to the guesses.
  if (const char* env = std::getenv(kEnvironmentVariable); env && *env) places.environment = env;
  std::error_code ec;
  // On failure this gives an empty path, and Find then leaves out both guesses based on the
  // executable.
  places.executable = std::filesystem::read_symlink("/proc/self/exe", ec);
  places.fromExecutable = RB_INSTALLED_CONTENT_FROM_BINDIR;
  places.installed = RB_INSTALLED_CONTENT_DIR;
  places.sourceTree = RB_SOURCE_CONTENT_DIR;
  return ContentLocator(std::move(places));
}

std::optional<std::filesystem::path> ContentLocator::Find(std::string& error) const {
  if (places_.commandLine) {
    if (IsContentFolder(*places_.commandLine)) return places_.commandLine;
    error = fmt::format("--content {} is not a content folder (it has no scenes/ folder)",
                        places_.commandLine->string());
    return std::nullopt;
  }
  if (places_.environment) {
    if (IsContentFolder(*places_.environment)) return places_.environment;
    error = fmt::format("{}={} is not a content folder (it has no scenes/ folder)",
                        kEnvironmentVariable, places_.environment->string());
    return std::nullopt;
  }
  std::vector<std::filesystem::path> guesses;
  if (!places_.executable.empty()) {
    // For /opt/rb/bin/ringbound and ../share/ringbound/content, the second guess becomes
    // /opt/rb/share/ringbound/content.
    const std::filesystem::path bin = places_.executable.parent_path();
    guesses.push_back(bin / "content");
    if (!places_.fromExecutable.empty()) {
      guesses.push_back((bin / places_.fromExecutable).lexically_normal());
    }
  }
  for (const auto* dir : {&places_.installed, &places_.sourceTree}) {
    if (!dir->empty()) guesses.push_back(*dir);
  }
  std::string tried;
  for (const std::filesystem::path& dir : guesses) {
    if (IsContentFolder(dir)) return dir;
    tried += (tried.empty() ? "" : ", ") + dir.string();
  }
  error = fmt::format("no content folder found (tried {}); name one with --content DIR or {}",
                      tried, kEnvironmentVariable);
  return std::nullopt;
}

}  // namespace rb
