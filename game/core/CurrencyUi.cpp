#include "game/core/CurrencyUi.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/store/PlayerPrefs.h"

#include "game/core/CurrencyManager.h"

namespace rb {
namespace {

/// This label's handler on the change event. The event is static and outlives scenes and
/// engines, so the handler calls through a weak handle: a label that went away without being
/// switched off is skipped instead of being called on freed memory.
CurrencyManager::OnCoinsChangeEvent::Handler HandlerOf(CurrencyUi* label) {
  auto handler = CurrencyManager::OnCoinsChangeEvent::Bind(label, &CurrencyUi::UpdateCurrnecyUi);
  handler.call = [self = Ref<CurrencyUi>(label)](const std::string& key) {
    if (self) self->UpdateCurrnecyUi(key);
  };
  return handler;
}

}  // namespace

void CurrencyUi::Register(TypeRegistry& r) {
  r.Register<CurrencyUi>("CurrencyUi")
      .Field("_currencyText", &CurrencyUi::_currencyText)
      .Field("_updatedOnce", &CurrencyUi::_updatedOnce)
      .Action("UpdateCurrnecyUi", &CurrencyUi::UpdateCurrnecyUi);
}

void CurrencyUi::OnEnable() {
  CurrencyManager::coinsChangedEvent.Add(HandlerOf(this));
  // Screens are kept between showings and the balance may have changed while this one was
  // hidden (a payout, a purchase elsewhere, a write behind the wallet's back): a label shown
  // again shows the balance now, not the one it had when it was hidden.
  if (CurrencyManager::instance) UpdateCurrnecyUi(CurrencyManager::instance->_coinsPref);
}

void CurrencyUi::OnDisable() { CurrencyManager::coinsChangedEvent.Remove(HandlerOf(this)); }

void CurrencyUi::Start() {
  if (!_currencyText) {
    Log::Error("core", "CurrencyUi on '{}' has no _currencyText", gameObject().name());
  }
  if (_updatedOnce) return;
  if (!CurrencyManager::instance) {
    // The wallet must exist before the first label starts; say so instead of crashing.
    Log::Error("core", "CurrencyUi on '{}' started before any CurrencyManager",
               gameObject().name());
    return;
  }
  UpdateCurrnecyUi(CurrencyManager::instance->_coinsPref);
}

void CurrencyUi::UpdateCurrnecyUi(const std::string& _currencyName) {
  // The wallet's own key shows the balance as the wallet counts it, so a damaged stored value
  // reads the same on the label as in a purchase.
  const bool walletKey =
      CurrencyManager::instance && CurrencyManager::instance->_coinsPref == _currencyName;
  const int shown =
      walletKey ? CurrencyManager::instance->GetCoins() : PlayerPrefs::GetInt(_currencyName, 0);
  if (_currencyText) _currencyText->SetText(std::to_string(shown));
  _updatedOnce = true;
}

}  // namespace rb
