#pragma once
#include <string>

#include "core/Behaviour.h"
#include "core/Delegate.h"
#include "core/Ref.h"

namespace rb {

class TypeRegistry;

/// The coin wallet: the one authority that changes the balance in the store and tells every
/// coin label about it.
class CurrencyManager : public Behaviour {
 public:
  /// Raised after every change, with the store key of the currency that changed.
  using OnCoinsChangeEvent = Delegate<const std::string&>;

  static void Register(TypeRegistry& registry);

  void Awake() override;
  /// Adds `_coins` to the balance (negative amounts too) and raises the event. No save.
  void AddCoins(int _coins);
  /// Takes `_coins` off when the balance allows it; otherwise logs and changes nothing.
  void SubtractCoins(int _coins);
  /// The stored balance.
  int GetCoins() const;

  static Ref<CurrencyManager> instance;
  static OnCoinsChangeEvent coinsChangedEvent;
  std::string _coinsPref = "Coins";
  int _coinsDefaultValue = 100;
};

}  // namespace rb
