#include "game/core/CurrencyManager.h"

#include <cstdint>
#include <fmt/format.h>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/store/PlayerPrefs.h"

namespace rb {

Ref<CurrencyManager> CurrencyManager::instance;
CurrencyManager::OnCoinsChangeEvent CurrencyManager::coinsChangedEvent;

void CurrencyManager::Register(TypeRegistry& r) {
  r.Register<CurrencyManager>("CurrencyManager")
      .Field("_coinsPref", &CurrencyManager::_coinsPref)
      .Field("_coinsDefaultValue", &CurrencyManager::_coinsDefaultValue)
      .Property("GetCoins", &CurrencyManager::GetCoins)
      .Action("AddCoins", &CurrencyManager::AddCoins)
      .Action("SubtractCoins", &CurrencyManager::SubtractCoins);
}

void CurrencyManager::Awake() {
  if (instance) {
    Destroy(gameObject());
  } else {
    instance = this;
    DontDestroyOnLoad(gameObject());
  }
  // Even a duplicate makes sure the balance exists.
  if (!PlayerPrefs::HasKey(_coinsPref)) PlayerPrefs::SetInt(_coinsPref, _coinsDefaultValue);
}

namespace {

// The int stored under `key` (which must exist), or nullopt when it holds a string: an int reads
// back the same whatever the default, a string reads back as the default given.
std::optional<int> StoredInt(const std::string& key) {
  const int value = PlayerPrefs::GetInt(key, 0);
  if (value != 0 || PlayerPrefs::GetInt(key, 1) == 0) return value;
  return std::nullopt;
}

}  // namespace

bool CurrencyManager::AcceptsAmount(const char* action, int amount) const {
  if (amount >= 0) return true;
  Log::Error(fmt::format("CurrencyManager: {} of {} refused; an amount of coins is never negative",
                         action, amount));
  return false;
}

void CurrencyManager::AddCoins(int _coins) {
  if (!AcceptsAmount("AddCoins", _coins)) return;
  Store(static_cast<long long>(GetCoins()) + _coins);
  coinsChangedEvent.Invoke(_coinsPref);
}

bool CurrencyManager::SubtractCoins(int _coins) {
  if (!AcceptsAmount("SubtractCoins", _coins)) return false;
  long long balance = static_cast<long long>(GetCoins()) - _coins;
  if (balance < 0) {
    Log::Info("'dont have enough coins");
    return false;
  }
  Store(balance);
  coinsChangedEvent.Invoke(_coinsPref);
  return true;
}

int CurrencyManager::GetCoins() const {
  const std::optional<int> balance =
      PlayerPrefs::HasKey(_coinsPref) ? StoredInt(_coinsPref) : _coinsDefaultValue;
  if (balance && *balance >= 0) {
    reportedBadBalance_ = false;
    return *balance;
  }
  if (!reportedBadBalance_) {
    const std::string shown = balance ? std::to_string(*balance)
                                      : "the text \"" + PlayerPrefs::GetString(_coinsPref) + "\"";
    Log::Error(
        fmt::format("CurrencyManager: balance \"{}\" holds {}, not a count of coins; it "
                    "counts as 0",
                    _coinsPref, shown));
    reportedBadBalance_ = true;
  }
  return 0;
}

void CurrencyManager::Store(long long balance) {
  // The balance is a 32-bit value: a sum past its range stays at the limit instead of wrapping
  // round to the other sign.
  if (balance > INT32_MAX) {
    Log::Error(fmt::format("CurrencyManager: balance \"{}\" of {} is out of range; kept at {}",
                           _coinsPref, balance, INT32_MAX));
    balance = INT32_MAX;
  }
  PlayerPrefs::SetInt(_coinsPref, static_cast<int>(balance));
}

}  // namespace rb
