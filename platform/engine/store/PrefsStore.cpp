#include "engine/store/PrefsStore.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <fmt/format.h>
#include <limits>
#include <map>
#include <optional>
#include <sqlite3.h>
#include <system_error>
#include <utility>
#include <variant>

#include "engine/core/Log.h"

namespace rb {
namespace {

namespace fs = std::filesystem;

// Bumped whenever the table layout changes; a file with another number is not ours to read.
constexpr int kSchemaVersion = 1;
constexpr int kKindInt = 0;
constexpr int kKindString = 1;
constexpr const char* kFileName = "prefs.sqlite";
constexpr const char* kCreateSql =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ival INTEGER, "
    "sval TEXT) WITHOUT ROWID";
constexpr const char* kSelectSql = "SELECT key, kind, ival, sval FROM prefs";
// The salvage of a damaged file reads from both ends, so one bad page stops only one direction.
constexpr const char* kForwardSql = "SELECT key, kind, ival, sval FROM prefs ORDER BY key";
constexpr const char* kBackwardSql = "SELECT key, kind, ival, sval FROM prefs ORDER BY key DESC";
constexpr const char* kUpsertSql =
    "INSERT INTO prefs(key, kind, ival, sval) VALUES(?1, ?2, ?3, ?4) ON CONFLICT(key) DO UPDATE "
    "SET kind = excluded.kind, ival = excluded.ival, sval = excluded.sval";
// SQLite writes these next to the database; they travel with it when it is moved aside.
constexpr const char* kSidecarSuffixes[] = {"-wal", "-shm", "-journal"};

using StoredValue = std::variant<int, std::string>;
using DbHandle = std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)>;
using StmtHandle = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// Codes that say the bytes on disk are not a database we can read, as opposed to an I/O problem.
bool MeansDamaged(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string Describe(sqlite3* db, int rc) {
  return fmt::format("{} (code {})", db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), rc);
}

bool Exec(sqlite3* db, const char* sql, std::string& error) {
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) error = fmt::format("{}: {}", sql, Describe(db, rc));
  return rc == SQLITE_OK;
}

StmtHandle Prepare(sqlite3* db, const char* sql, int& rc) {
  sqlite3_stmt* stmt = nullptr;
  rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  return StmtHandle(stmt, &sqlite3_finalize);
}

// Runs a one-row query returning an integer; false with `rc` set when it fails.
bool QueryInt(sqlite3* db, const char* sql, sqlite3_int64& out, int& rc) {
  StmtHandle stmt = Prepare(db, sql, rc);
  if (rc != SQLITE_OK) return false;
  rc = sqlite3_step(stmt.get());
  if (rc != SQLITE_ROW) return false;
  out = sqlite3_column_int64(stmt.get(), 0);
  rc = SQLITE_OK;
  return true;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

// Reads one row of a kSelectSql query; false with `why` set when the row holds no valid value.
bool DecodeRow(sqlite3_stmt* row, std::string& key, StoredValue& value, std::string& why) {
  // The types first: reading a column as another type converts it, and its type changes with it.
  const bool keyIsText = sqlite3_column_type(row, 0) == SQLITE_TEXT;
  const bool numberIsInt = sqlite3_column_type(row, 2) == SQLITE_INTEGER;
  const bool textIsText = sqlite3_column_type(row, 3) == SQLITE_TEXT;
  key = ColumnText(row, 0);
  const sqlite3_int64 kind = sqlite3_column_int64(row, 1);
  const sqlite3_int64 number = sqlite3_column_int64(row, 2);
  if (!keyIsText) {
    why = "a key is not text";
    return false;
  }
  if (kind == kKindInt && numberIsInt && number >= std::numeric_limits<int>::min() &&
      number <= std::numeric_limits<int>::max()) {
    value = static_cast<int>(number);
    return true;
  }
  if (kind == kKindString && textIsText) {
    value = ColumnText(row, 3);
    return true;
  }
  why = fmt::format("key \"{}\" has no valid value of kind {}", key, kind);
  return false;
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

// True when something (even a dangling link) already has this name.
bool NameTaken(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// `path` as the file part of an SQLite URI: every byte but unreserved ones and '/' escaped.
std::string UriPath(const fs::path& path) {
  std::string out;
  for (const unsigned char c : path.string()) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += fmt::format("%{:02X}", c);
    }
  }
  return out;
}

// True when a write-ahead log with saves in it lies beside `file`.
bool HasLog(const fs::path& file) {
  std::error_code ec;
  const auto size = fs::file_size(file.string() + "-wal", ec);
  return !ec && size > 0;
}

// Opens `file` for reading only. `withLog` reads the saves in its write-ahead log too. An
// existing log index (the -shm file, always there beside a log that a crash left) is opened
// read-only: with no other connection live, SQLite then rebuilds the index from the log in private
// memory instead of resetting and growing the file, so the log is read in a read-only directory
// and on a full disk alike, whatever a failed read-write attempt did to the index before. A
// missing index is created by SQLite where the directory allows. Without `withLog`, the file
// alone is read as immutable: no lock and no sidecar file, so it works anywhere and changes
// nothing beside a damaged file.
DbHandle OpenForReading(const fs::path& file, bool withLog, int& rc) {
  const char* options = !withLog                            ? "?immutable=1"
                        : NameTaken(file.string() + "-shm") ? "?mode=ro&readonly_shm=1"
                                                            : "?mode=ro";
  const std::string uri = "file:" + UriPath(file) + options;
  sqlite3* raw = nullptr;
  rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  return DbHandle(raw, &sqlite3_close_v2);
}

// What could still be read from a damaged store file.
struct Remains {
  std::map<std::string, StoredValue> values;
  std::vector<std::string> skipped;  // why each row left behind could not be used
  std::string unreadable;            // why the scan could not read every row, when it could not
};

// Adds the rows of a kSelectSql-shaped query to `remains`, stopping before a key at or below
// `stopAt` when given; `lastKey` is the last key read. Returns the final step's code.
int Scan(sqlite3* db, const char* sql, const std::string* stopAt, Remains& remains,
         std::optional<std::string>& lastKey) {
  int rc = SQLITE_OK;
  StmtHandle scan = Prepare(db, sql, rc);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(scan.get())) == SQLITE_ROW) {
    std::string key;
    StoredValue value;
    std::string why;
    const bool valid = DecodeRow(scan.get(), key, value, why);
    if (stopAt && key <= *stopAt) return SQLITE_DONE;
    lastKey = key;
    if (valid) {
      remains.values.emplace(std::move(key), std::move(value));
    } else {
      remains.skipped.push_back(std::move(why));
    }
  }
  return rc;
}

// Reads every row it can from a damaged store file of our layout: in key order up to the first
// unreadable page, then from the last key back to that point. Rows without a valid value are
// skipped. A file of another layout or version gives nothing.
Remains ReadRemains(const fs::path& file) {
  Remains remains;
  int rc = SQLITE_OK;
  DbHandle db = OpenForReading(file, HasLog(file), rc);
  // SQLite refuses a file shorter than its header says unless the schema is writable; the
  // connection is read-only, so this only lets it read the pages that are there.
  std::string ignored;
  if (rc == SQLITE_OK) Exec(db.get(), "PRAGMA writable_schema = ON", ignored);
  sqlite3_int64 version = 0;
  if (rc != SQLITE_OK || !QueryInt(db.get(), "PRAGMA user_version", version, rc) ||
      version != kSchemaVersion) {
    return remains;
  }
  std::optional<std::string> lastForward;
  rc = Scan(db.get(), kForwardSql, nullptr, remains, lastForward);
  if (rc == SQLITE_DONE) return remains;
  remains.unreadable = Describe(db.get(), rc);
  std::optional<std::string> lastBackward;
  Scan(db.get(), kBackwardSql, lastForward ? &*lastForward : nullptr, remains, lastBackward);
  return remains;
}

// Renames `file` (and its SQLite sidecar files) to a free "<file>.damaged-<UTC time>[-N]" name.
fs::path MoveAside(const fs::path& file, std::error_code& ec) {
  const std::string base = file.string() + ".damaged-" + UtcStamp();
  fs::path target = base;
  for (int n = 1; NameTaken(target); ++n) {
    target = base + "-" + std::to_string(n);
  }
  fs::rename(file, target, ec);
  if (ec) return {};
  for (const char* suffix : kSidecarSuffixes) {
    const fs::path sidecar = file.string() + suffix;
    if (!NameTaken(sidecar)) continue;
    fs::rename(sidecar, target.string() + suffix, ec);
    if (ec) return {};
  }
  return target;
}

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::Open(const fs::path& directory) {
  std::error_code ec;
  fs::create_directories(directory, ec);
  if (ec) {
    Log::Error(fmt::format(
        "Prefs: cannot create data directory {} ({}); progress is kept in memory only this session",
        directory.string(), ec.message()));
    return InMemory();
  }
  const fs::path file = directory / kFileName;
  // SQLite takes an empty file for a new store; a store file only ends up empty when something
  // cut it short, so the progress it held is gone and the player should be able to read why.
  if (fs::is_regular_file(file, ec) && fs::file_size(file, ec) == 0 && !ec) {
    Log::Error(fmt::format("Prefs: {} is empty (0 bytes); starting an empty store", file.string()));
  }
  Fault fault = Fault::Unusable;
  std::string reason;
  if (auto store = Attach(file, Access::ReadWrite, fault, reason)) return store;
  if (fault == Fault::Damaged) return OpenDamaged(file, reason);
  // Through the write-ahead log when it holds saves and can be read, else the file alone.
  for (const Access access : {Access::ReadOnlyWithLog, Access::ReadOnly}) {
    if (access == Access::ReadOnlyWithLog && !HasLog(file)) continue;
    std::string readOnlyReason;
    if (auto store = Attach(file, access, fault, readOnlyReason)) {
      Log::Error(
          fmt::format("Prefs: {} can be read but not written ({}); the saved progress is shown, "
                      "but progress will not be saved this session",
                      file.string(), reason));
      return store;
    }
  }
  Log::Error(fmt::format("Prefs: cannot use {} ({}); progress is kept in memory only this session",
                         file.string(), reason));
  return InMemory();
}

std::unique_ptr<PrefsStore> PrefsStore::OpenDamaged(const fs::path& file,
                                                    const std::string& reason) {
  std::error_code ec;
  const fs::path aside = MoveAside(file, ec);
  if (ec) {
    Log::Error(fmt::format(
        "Prefs: {} is not a readable store ({}) and could not be moved aside ({}); it is left as "
        "is and progress is kept in memory only this session",
        file.string(), reason, ec.message()));
    return InMemory();
  }
  Remains remains = ReadRemains(aside);
  if (remains.values.empty() && remains.skipped.empty()) {
    Log::Error(
        fmt::format("Prefs: {} is not a readable store ({}); moved it to {} and started an "
                    "empty store",
                    file.string(), reason, aside.string()));
  } else {
    Log::Error(fmt::format(
        "Prefs: {} is damaged ({}); moved it to {} and carried its {} readable value(s) into a "
        "fresh store{}",
        file.string(), reason, aside.string(), remains.values.size(),
        remains.unreadable.empty()
            ? ""
            : fmt::format("; the rest of the file could not be read ({})", remains.unreadable)));
    for (const std::string& why : remains.skipped) {
      Log::Error(
          fmt::format("Prefs: left an unreadable row of {} behind: {}", aside.string(), why));
    }
  }
  Fault fault = Fault::Unusable;
  std::string freshReason;
  std::unique_ptr<PrefsStore> store = Attach(file, Access::ReadWrite, fault, freshReason);
  if (!store) {
    Log::Error(
        fmt::format("Prefs: cannot create a fresh {} ({}); progress is kept in memory only "
                    "this session",
                    file.string(), freshReason));
    store = InMemory();
  }
  if (remains.values.empty()) return store;
  for (auto& [key, value] : remains.values) store->Write(key, std::move(value));
  store->Save();
  return store;
}

std::unique_ptr<PrefsStore> PrefsStore::InMemory() {
  return std::unique_ptr<PrefsStore>(new PrefsStore("memory", nullptr, nullptr, {}, false));
}

std::unique_ptr<PrefsStore> PrefsStore::Attach(const fs::path& file, Access access, Fault& fault,
                                               std::string& reason) {
  const bool writable = access == Access::ReadWrite;
  int rc = SQLITE_OK;
  DbHandle db(nullptr, &sqlite3_close_v2);
  if (writable) {
    sqlite3* raw = nullptr;
    rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db.reset(raw);
  } else {
    db = OpenForReading(file, access == Access::ReadOnlyWithLog, rc);
  }
  // Every failure below reports why; `damaged` says whether the file itself is at fault.
  auto fail = [&](bool damaged, std::string why) {
    fault = damaged ? Fault::Damaged : Fault::Unusable;
    reason = std::move(why);
    return nullptr;
  };
  if (rc != SQLITE_OK) return fail(MeansDamaged(rc), Describe(db.get(), rc));
  if (writable) {
    // SQLite opens a file it may not write read-only instead of failing; every save would fail.
    if (sqlite3_db_readonly(db.get(), "main") == 1) return fail(false, "the file is read-only");
    sqlite3_busy_timeout(db.get(), kLockWaitMilliseconds);
  }

  // Read the file before writing to it, so a foreign or broken file is moved aside untouched.
  sqlite3_int64 version = 0;
  sqlite3_int64 objects = 0;
  if (!QueryInt(db.get(), "PRAGMA user_version", version, rc) ||
      !QueryInt(db.get(), "SELECT count(*) FROM sqlite_schema", objects, rc)) {
    return fail(MeansDamaged(rc), Describe(db.get(), rc));
  }
  const bool fresh = version == 0 && objects == 0;
  if (!fresh && version != kSchemaVersion) {
    return fail(true, fmt::format("schema version {}, expected {}", version, kSchemaVersion));
  }
  if (fresh && !writable) {
    return std::unique_ptr<PrefsStore>(new PrefsStore(file.string(), nullptr, nullptr, {}, true));
  }
  if (!fresh) {
    StmtHandle check = Prepare(db.get(), "PRAGMA integrity_check(1)", rc);
    if (rc == SQLITE_OK) rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return fail(MeansDamaged(rc), Describe(db.get(), rc));
    std::string verdict = ColumnText(check.get(), 0);
    if (verdict != "ok") {
      std::replace(verdict.begin(), verdict.end(), '\n', ' ');  // keep the log to one line
      return fail(true, "integrity check: " + verdict);
    }
  }

  std::string error;
  if (writable && !Exec(db.get(), "PRAGMA synchronous = FULL", error)) return fail(false, error);
  if (writable && fresh) {
    const std::string create = fmt::format("BEGIN IMMEDIATE; {}; PRAGMA user_version = {}; COMMIT",
                                           kCreateSql, kSchemaVersion);
    if (!Exec(db.get(), create.c_str(), error)) return fail(false, error);
  }

  // A table without the expected columns or key fails to prepare these: not our layout.
  StmtHandle select = Prepare(db.get(), kSelectSql, rc);
  if (rc != SQLITE_OK) return fail(rc == SQLITE_ERROR || MeansDamaged(rc), Describe(db.get(), rc));
  StmtHandle upsert(nullptr, &sqlite3_finalize);
  if (writable) {
    upsert = Prepare(db.get(), kUpsertSql, rc);
    if (rc != SQLITE_OK) {
      return fail(rc == SQLITE_ERROR || MeansDamaged(rc), Describe(db.get(), rc));
    }
  }

  Map values;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    std::string key;
    StoredValue value;
    std::string why;
    if (!DecodeRow(select.get(), key, value, why)) return fail(true, why);
    values[key].value = std::move(value);
  }
  if (rc != SQLITE_DONE) return fail(MeansDamaged(rc), Describe(db.get(), rc));
  if (!writable) {
    // Everything is in memory now; the connection is not needed to show it.
    return std::unique_ptr<PrefsStore>(
        new PrefsStore(file.string(), nullptr, nullptr, std::move(values), true));
  }

  // Only a file known to be ours gets switched to the write-ahead log.
  if (!Exec(db.get(), "PRAGMA journal_mode = WAL", error)) return fail(false, error);
  return std::unique_ptr<PrefsStore>(
      new PrefsStore(file.string(), db.release(), upsert.release(), std::move(values), false));
}

PrefsStore::PrefsStore(std::string origin, sqlite3* db, sqlite3_stmt* upsert, Map values,
                       bool readOnly)
    : origin_(std::move(origin)),
      db_(db),
      upsert_(upsert),
      values_(std::move(values)),
      readOnly_(readOnly) {}

PrefsStore::~PrefsStore() {
  sqlite3_finalize(upsert_);
  sqlite3_close_v2(db_);
}

int PrefsStore::GetInt(const std::string& key, int defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int* value = std::get_if<int>(&it->second.value);
  return value ? *value : defaultValue;
}

void PrefsStore::SetInt(const std::string& key, int value) { Write(key, value); }

std::string PrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const std::string* value = std::get_if<std::string>(&it->second.value);
  return value ? *value : defaultValue;
}

void PrefsStore::SetString(const std::string& key, const std::string& value) { Write(key, value); }

bool PrefsStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

PrefsStore::Kind PrefsStore::KindOf(const std::string& key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return Kind::Missing;
  return std::holds_alternative<int>(it->second.value) ? Kind::Int : Kind::String;
}

void PrefsStore::Write(const std::string& key, Value value) {
  Slot& slot = values_[key];
  slot.value = std::move(value);
  if (slot.pending) return;
  slot.pending = true;
  pending_.push_back(values_.find(key));
}

bool PrefsStore::Save() {
  if (pending_.empty()) return true;
  std::string error;
  if (db_ && !WritePending(error)) {
    if (!sqlite3_get_autocommit(db_)) {
      std::string ignored;
      Exec(db_, "ROLLBACK", ignored);
    }
    // A disk that stays full fails every retry the same way: the first line says it all.
    if (failedSaves_++ == 0) {
      Log::Error(
          fmt::format("Prefs: saving {} change(s) to {} failed ({}); they stay pending and "
                      "the next save retries",
                      pending_.size(), origin_, error));
    }
    return false;
  }
  if (failedSaves_ > 0) {
    Log::Info(fmt::format("Prefs: saved {} pending change(s) to {} after {} failed attempt(s)",
                          pending_.size(), origin_, failedSaves_));
    failedSaves_ = 0;
  }
  for (Map::iterator it : pending_) it->second.pending = false;
  pending_.clear();
  return true;
}

bool PrefsStore::WritePending(std::string& error) {
  // Key order keeps the inserts local in the table's b-tree.
  std::sort(pending_.begin(), pending_.end(),
            [](Map::iterator a, Map::iterator b) { return a->first < b->first; });
  if (!Exec(db_, "BEGIN IMMEDIATE", error)) return false;
  for (Map::iterator it : pending_) {
    const std::string& key = it->first;
    const Value& value = it->second.value;
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* number = std::get_if<int>(&value)) {
      sqlite3_bind_int(upsert_, 2, kKindInt);
      sqlite3_bind_int(upsert_, 3, *number);
      sqlite3_bind_null(upsert_, 4);
    } else {
      const std::string& text = std::get<std::string>(value);
      sqlite3_bind_int(upsert_, 2, kKindString);
      sqlite3_bind_null(upsert_, 3);
      sqlite3_bind_text(upsert_, 4, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    const int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    if (rc != SQLITE_DONE) {
      error = fmt::format("writing \"{}\": {}", key, Describe(db_, rc));
      return false;
    }
  }
  return Exec(db_, "COMMIT", error);
}

std::vector<PrefsStore::Entry> PrefsStore::Entries() const {
  std::vector<Entry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, slot] : values_) {
    if (const int* number = std::get_if<int>(&slot.value)) {
      entries.push_back({key, true, *number, {}});
    } else {
      entries.push_back({key, false, 0, std::get<std::string>(slot.value)});
    }
  }
  return entries;
}

}  // namespace rb
