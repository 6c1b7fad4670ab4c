/*
 * Gives a scenario run a store folder named after its process id and deletes it together with the
 * object that owns it. Create first clears folders whose process is gone, then makes its own; an
 * empty path marks an object that owns nothing. Since the name depends only on the process id, a
 * process can hold one such folder at a time.
 */
#include "app/ScenarioDataDir.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <string_view>
#include <sys/types.h>
#include <unistd.h>

namespace rb {
namespace {

constexpr std::string_view kPrefix = "ringbound-scenario-";

// The process id a folder name carries, or 0 when the name is not one of ours.
pid_t PidOf(const std::string& name) {
  if (name.compare(0, kPrefix.size(), kPrefix) != 0) return 0;
  const char* first = name.data() + kPrefix.size();
  const char* last = name.data() + name.size();
  pid_t pid = 0;
  auto [end, ec] = std::from_chars(first, last, pid);
  // The whole rest of the name must be a positive number: "ringbound-scenario-12x" and
  // "ringbound-scenario--5" both give 0. Zero or a negative id would make kill address process
  // groups.
  return ec == std::errc() && end == last && pid > 0 ? pid : 0;
}

// A process we may not signal (another user's) still runs.
bool Running(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

}  // namespace

std::optional<ScenarioDataDir> ScenarioDataDir::Create(std::string& error) {
  std::error_code ec;
  const std::filesystem::path tempDir = std::filesystem::temp_directory_path(ec);
  if (ec) {
    error = "no usable temporary directory for the scenario's store (" + ec.message() +
            "); set TMPDIR to a writable folder or pass --data-dir";
    return std::nullopt;
  }
  RemoveStale(tempDir);
  std::filesystem::path path = tempDir / (std::string(kPrefix) + std::to_string(::getpid()));
  // RemoveStale skips this process's own id, so a folder left by an earlier process with the same
  // id is cleared here.
  std::filesystem::remove_all(path, ec);
  if (!std::filesystem::create_directory(path, ec) || ec) {
    error = "the scenario's store folder " + path.string() + " could not be created (" +
            (ec ? ec.message() : std::string("it exists")) +
            "); set TMPDIR to a writable folder or pass --data-dir";
    return std::nullopt;
  }
  return ScenarioDataDir(std::move(path));
}

void ScenarioDataDir::RemoveStale(const std::filesystem::path& tempDir) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(tempDir, ec), end; !ec && it != end;
       it.increment(ec)) {
    const pid_t pid = PidOf(it->path().filename().string());
    if (pid == 0 || pid == ::getpid() || Running(pid)) continue;
    std::error_code ignored;  // a folder another run removes at the same time is gone anyway
    std::filesystem::remove_all(it->path(), ignored);
  }
}

ScenarioDataDir::ScenarioDataDir(ScenarioDataDir&& other) noexcept : path_(std::move(other.path_)) {
  // A moved-from path has an unspecified value; clearing it keeps the destructor of `other` from
  // deleting the folder just handed over.
  other.path_.clear();
}

ScenarioDataDir& ScenarioDataDir::operator=(ScenarioDataDir&& other) noexcept {
  // The folder held so far passes to `other`, whose destructor removes it.
  std::swap(path_, other.path_);
  return *this;
}

ScenarioDataDir::~ScenarioDataDir() {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace rb
