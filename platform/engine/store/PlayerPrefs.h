#pragma once
#include <string>

#include "engine/store/PrefsStore.h"

namespace rb {

/// The game's entry point to saved data: forwards to the PrefsStore in use.
class PlayerPrefs {
 public:
  /// Only static calls; never constructed.
  PlayerPrefs() = delete;

  /// Makes `store` the one every call goes to; nullptr detaches. The caller keeps ownership.
  static void Use(PrefsStore* store);
  /// The store in use, or nullptr.
  static PrefsStore* Current();

  /// The int under `key`, or `defaultValue` when missing, of the other kind, or no store is in use.
  static int GetInt(const std::string& key, int defaultValue = 0);
  /// Stores an int under `key`; logs an error when no store is in use.
  static void SetInt(const std::string& key, int value);
  /// The string under `key`, or `defaultValue` when missing, of the other kind, or no store is in
  /// use.
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  /// Stores a string under `key`; logs an error when no store is in use.
  static void SetString(const std::string& key, const std::string& value);
  /// True when `key` holds a value; false when no store is in use.
  static bool HasKey(const std::string& key);
  /// The kind of value under `key`; Missing when no store is in use.
  static PrefsStore::Kind KindOf(const std::string& key);
  /// Commits the pending writes; logs an error when no store is in use.
  static void Save();
};

}  // namespace rb
