#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include "engine/ui/Text.h"

namespace rb {

class TypeRegistry;

/// A coin label: shows the balance and follows every change while its object is active.
class CurrencyUi : public Behaviour {
 public:
  /// Registers the class, its fields and its refresh action.
  static void Register(TypeRegistry& registry);

  /// Subscribes to the wallet's change event and shows the balance as it is now (the label's
  /// screen may have been hidden while it changed).
  void OnEnable() override;
  /// Fills the label from the wallet's key unless it has been filled already.
  void Start() override;
  /// Unsubscribes from the wallet's change event.
  void OnDisable() override;
  /// Shows the integer stored under `_currencyName` (0 when absent); for the wallet's key, the
  /// wallet's balance (GetCoins).
  void UpdateCurrnecyUi(const std::string& _currencyName);

  /// The label that shows the balance.
  Ref<Text> _currencyText;
  /// True once the label has been filled.
  bool _updatedOnce = false;
};

}  // namespace rb
