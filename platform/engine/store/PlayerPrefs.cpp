/*
 * Forwards static calls to one process-wide store pointer, which starts null and is set through
 * Use. Without a store, reads quietly give the default, while writes and Save log an error and
 * drop the request, so a store has to be attached before the first write.
 */
#include "engine/store/PlayerPrefs.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace rb {
namespace {

// Not owned here: whoever destroys the store must first call Use with nullptr or another store, or
// later calls follow a dangling pointer.
PrefsStore* g_store = nullptr;

// Returns the store in use, or logs that `call` found none.
PrefsStore* StoreFor(const char* call, const std::string& key) {
  if (!g_store) {
    Log::Error(
        fmt::format("PlayerPrefs.{}(\"{}\"): no store in use; nothing was written", call, key));
  }
  return g_store;
}

}  // namespace

void PlayerPrefs::Use(PrefsStore* store) { g_store = store; }

PrefsStore* PlayerPrefs::Current() { return g_store; }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  return g_store ? g_store->GetInt(key, defaultValue) : defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
  if (PrefsStore* store = StoreFor("SetInt", key)) store->SetInt(key, value);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  return g_store ? g_store->GetString(key, defaultValue) : defaultValue;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  if (PrefsStore* store = StoreFor("SetString", key)) store->SetString(key, value);
}

bool PlayerPrefs::HasKey(const std::string& key) { return g_store && g_store->HasKey(key); }

PrefsStore::Kind PlayerPrefs::KindOf(const std::string& key) {
  return g_store ? g_store->KindOf(key) : PrefsStore::Kind::Missing;
}

void PlayerPrefs::Save() {
  if (g_store) {
    // The false result of a failed save is not passed on; the store logs the first failure itself
    // and keeps the writes pending.
    g_store->Save();
  } else {
    Log::Error("PlayerPrefs.Save(): no store in use; nothing was saved");
  }
}

}  // namespace rb
