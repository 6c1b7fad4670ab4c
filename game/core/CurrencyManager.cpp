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

void CurrencyManager::AddCoins(int _coins) {
  Store(static_cast<long long>(GetCoins()) + _coins);
  coinsChangedEvent.Invoke(_coinsPref);
}

void CurrencyManager::SubtractCoins(int _coins) {
  long long balance = static_cast<long long>(GetCoins()) - _coins;
  if (balance < 0) {
    Log::Info("'dont have enough coins");
    return;
  }
  Store(balance);
  coinsChangedEvent.Invoke(_coinsPref);
}

int CurrencyManager::GetCoins() const {
  return PlayerPrefs::GetInt(_coinsPref, _coinsDefaultValue);
}

void CurrencyManager::Store(long long balance) {
  // The balance is a 32-bit value: a sum past its range stays at the limit instead of wrapping
  // round to the other sign.
  if (balance > INT32_MAX || balance < INT32_MIN) {
    long long limit = balance > 0 ? INT32_MAX : INT32_MIN;
    Log::Error(fmt::format("CurrencyManager: balance \"{}\" of {} is out of range; kept at {}",
                           _coinsPref, balance, limit));
    balance = limit;
  }
  PlayerPrefs::SetInt(_coinsPref, static_cast<int>(balance));
}

}  // namespace rb
