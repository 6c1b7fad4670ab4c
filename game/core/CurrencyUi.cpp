#include "CurrencyUi.h"

#include "CurrencyManager.h"
#include "assets/TypeRegistry.h"
#include "core/Log.h"
#include "store/PlayerPrefs.h"

namespace rb {

void CurrencyUi::Register(TypeRegistry& r) {
  r.Register<CurrencyUi>("CurrencyUi")
      .Field("_currencyText", &CurrencyUi::_currencyText)
      .Field("_updatedOnce", &CurrencyUi::_updatedOnce)
      .Action("UpdateCurrnecyUi", &CurrencyUi::UpdateCurrnecyUi);
}

void CurrencyUi::OnEnable() { CurrencyManager::coinsChangedEvent.Add(this, &CurrencyUi::UpdateCurrnecyUi); }

void CurrencyUi::OnDisable() {
  CurrencyManager::coinsChangedEvent.Remove(this, &CurrencyUi::UpdateCurrnecyUi);
}

void CurrencyUi::Start() {
  if (_updatedOnce) return;
  if (!CurrencyManager::instance) {
    // The wallet must exist before the first label starts; say so instead of crashing.
    Log::Error("CurrencyUi on '" + gameObject().name() + "' started before any CurrencyManager");
    return;
  }
  UpdateCurrnecyUi(CurrencyManager::instance->_coinsPref);
}

void CurrencyUi::UpdateCurrnecyUi(const std::string& _currencyName) {
  if (_currencyText) _currencyText->SetText(std::to_string(PlayerPrefs::GetInt(_currencyName, 0)));
  _updatedOnce = true;
}

}  // namespace rb
