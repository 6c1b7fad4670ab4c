#include "CurrencyManager.h"

#include "assets/TypeRegistry.h"
#include "core/Log.h"
#include "core/Objects.h"
#include "store/PlayerPrefs.h"

namespace rb {

Ref<CurrencyManager> CurrencyManager::instance;
CurrencyManager::OnCoinsChangeEvent CurrencyManager::coinsChangedEvent;

void CurrencyManager::Register(TypeRegistry& r) {
  r.Register<CurrencyManager>("CurrencyManager")
      .Field("_coinsPref", &CurrencyManager::_coinsPref)
      .Field("_coinsDefaultValue", &CurrencyManager::_coinsDefaultValue)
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
  PlayerPrefs::SetInt(_coinsPref, PlayerPrefs::GetInt(_coinsPref, _coinsDefaultValue) + _coins);
  coinsChangedEvent.Invoke(_coinsPref);
}

void CurrencyManager::SubtractCoins(int _coins) {
  int balance = PlayerPrefs::GetInt(_coinsPref, _coinsDefaultValue);
  if (balance - _coins < 0) {
    Log::Info("'dont have enough coins");
    return;
  }
  PlayerPrefs::SetInt(_coinsPref, balance - _coins);
  coinsChangedEvent.Invoke(_coinsPref);
}

int CurrencyManager::GetCoins() const { return PlayerPrefs::GetInt(_coinsPref, _coinsDefaultValue); }

}  // namespace rb
