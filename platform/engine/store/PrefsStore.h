#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace rb {

/// The player's saved data: int or string values under case-sensitive keys, kept in SQLite.
class PrefsStore {
 public:
  /// One stored value, as listed by Entries().
  struct Entry {
    std::string key;          ///< The key, exactly as written.
    bool isInt;               ///< True for an int value, false for a string value.
    int intValue;             ///< The value when isInt, else 0.
    std::string stringValue;  ///< The value when not isInt, else empty.
    /// Field-by-field equality.
    bool operator==(const Entry&) const = default;
  };

  /// What a key holds: nothing, an int or a string.
  enum class Kind { Missing, Int, String };

  /// How long a save waits for another connection's write lock before it fails.
  static constexpr int kLockWaitMilliseconds = 1000;

  /// Opens or creates `directory/prefs.sqlite`. A damaged file is moved aside and what can still
  /// be read of it is carried into a fresh file; a file that can be read but not written (a
  /// read-only file or directory, a full disk) gives a read-only store; an unusable directory
  /// gives an in-memory store. Never returns null.
  static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& directory);
  /// A store that keeps its values in memory only.
  static std::unique_ptr<PrefsStore> InMemory();

  /// Closes the file without saving pending writes.
  ~PrefsStore();
  /// Not copyable: one object owns the connection.
  PrefsStore(const PrefsStore&) = delete;
  /// Not copyable: one object owns the connection.
  PrefsStore& operator=(const PrefsStore&) = delete;

  /// The int under `key`, or `defaultValue` when the key is missing or holds a string.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  /// Stores an int under `key`, replacing any earlier value of either kind.
  void SetInt(const std::string& key, int value);
  /// The string under `key`, or `defaultValue` when the key is missing or holds an int.
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  /// Stores a string under `key`, replacing any earlier value of either kind.
  void SetString(const std::string& key, const std::string& value);
  /// True when `key` holds a value of either kind.
  bool HasKey(const std::string& key) const;
  /// The kind of value under `key`, so a caller reads it with the matching Get.
  Kind KindOf(const std::string& key) const;
  /// Commits every pending write in one transaction; false when that fails (a full disk, a lock
  /// held too long), and the writes stay pending for the next save. The first failure is logged;
  /// the failures after it are not, and the save that works again says how many there were.
  bool Save();
  /// Every stored value, sorted by key in byte order.
  std::vector<Entry> Entries() const;
  /// True when writes were made since the last successful Save.
  bool hasPendingWrites() const { return !pending_.empty(); }
  /// How many saves in a row have failed since the last one that worked (0: none).
  int failedSaves() const { return failedSaves_; }
  /// True when the saved progress was read from a file that cannot be written this session: Save
  /// then keeps the values in memory only, without an error each time.
  bool readOnly() const { return readOnly_; }

 private:
  using Value = std::variant<int, std::string>;
  struct Slot {
    Value value;
    bool pending = false;
  };
  using Map = std::map<std::string, Slot>;
  enum class Fault { Damaged, Unusable };
  enum class Access { ReadWrite, ReadOnlyWithLog, ReadOnly };

  PrefsStore(std::string origin, sqlite3* db, sqlite3_stmt* upsert, Map values, bool readOnly);
  static std::unique_ptr<PrefsStore> Attach(const std::filesystem::path& file, Access access,
                                            Fault& fault, std::string& reason);
  static std::unique_ptr<PrefsStore> OpenDamaged(const std::filesystem::path& file,
                                                 const std::string& reason);
  void Write(const std::string& key, Value value);
  bool WritePending(std::string& error);

  std::string origin_;
  sqlite3* db_;
  sqlite3_stmt* upsert_;
  Map values_;
  std::vector<Map::iterator> pending_;
  bool readOnly_;
  int failedSaves_ = 0;
};

}  // namespace rb
