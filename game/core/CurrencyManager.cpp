/*
 * Keeps a coin balance in PlayerPrefs under _coinsPref. AddCoins and SubtractCoins check the
 * amount, read the balance through GetCoins, do the sum in 64 bits, hand it to Store and then
 * raise coinsChangedEvent. Nothing here calls PlayerPrefs::Save, so saving a change is left to
 * other code.
 */
#include "game/core/CurrencyManager.h"

#include <cstdint>
#include <fmt/format.h>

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

bool CurrencyManager::AcceptsAmount(const char* action, int amount) const {
  if (amount >= 0) return true;
  Log::Error("core", "CurrencyManager: {} of {} refused; an amount of coins is never negative",
             action, amount);
  return false;
}

void CurrencyManager::AddCoins(int _coins) {
  if (!AcceptsAmount("AddCoins", _coins)) return;
  // Widened before adding, since a 32-bit sum could overflow: 2147483600 + 100 = 2147483700
  // reaches Store intact and is held at 2147483647 there.
  Store(static_cast<long long>(GetCoins()) + _coins);
  coinsChangedEvent.Invoke(_coinsPref);
}

bool CurrencyManager::SubtractCoins(int _coins) {
  if (!AcceptsAmount("SubtractCoins", _coins)) return false;
  long long balance = static_cast<long long>(GetCoins()) - _coins;
  // Spending the whole balance is allowed: 100 - 100 leaves 0 and passes, 100 - 101 gives -1 and
  // is refused with no event.
  if (balance < 0) {
    Log::Info("core", "'dont have enough coins");
    return false;
  }
  Store(balance);
  // Raised after Store, so a listener that calls GetCoins sees the new balance.
  coinsChangedEvent.Invoke(_coinsPref);
  return true;
}

int CurrencyManager::GetCoins() const {
  const PrefsStore::Kind kind = PlayerPrefs::KindOf(_coinsPref);
  const bool isText = kind == PrefsStore::Kind::String;
  const int balance =
      kind == PrefsStore::Kind::Missing ? _coinsDefaultValue : PlayerPrefs::GetInt(_coinsPref);
  if (!isText && balance >= 0) {
    // A good value rearms the report, so a later bad one is logged again.
    reportedBadBalance_ = false;
    return balance;
  }
  if (!reportedBadBalance_) {
    const std::string shown = isText ? "the text \"" + PlayerPrefs::GetString(_coinsPref) + "\""
                                     : std::to_string(balance);
    Log::Error("core",
               "CurrencyManager: balance \"{}\" holds {}, not a count of coins; it "
               "counts as 0",
               _coinsPref, shown);
    reportedBadBalance_ = true;
  }
  // An AddCoins(50) on a bad balance therefore stores 50 and replaces the bad value.
  return 0;
}

// Checks only the upper limit: GetCoins and the accepted amounts are never negative, and
// SubtractCoins turns back a negative result itself.
void CurrencyManager::Store(long long balance) {
  // The balance is a 32-bit value: a sum past its range stays at the limit instead of wrapping
  // round to the other sign.
  if (balance > INT32_MAX) {
    Log::Error("core", "CurrencyManager: balance \"{}\" of {} is out of range; kept at {}",
               _coinsPref, balance, INT32_MAX);
    balance = INT32_MAX;
  }
  PlayerPrefs::SetInt(_coinsPref, static_cast<int>(balance));
}

}  // namespace rb
