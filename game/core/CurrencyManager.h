#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"

namespace rb {

class TypeRegistry;

/// The coin wallet: the one authority that changes the balance in the store and tells every
/// coin label about it.
class CurrencyManager : public Behaviour {
 public:
  /// Raised after every change, with the store key of the currency that changed.
  using OnCoinsChangeEvent = Delegate<const std::string&>;

  /// Registers the class, its key and default fields and its actions.
  static void Register(TypeRegistry& registry);

  /// Publishes the first wallet (kept across scene loads); a later one destroys itself. Either
  /// way the balance key gets its default when it is absent.
  void Awake() override;
  /// Adds `_coins` to the balance (negative amounts too) and raises the event. No save.
  void AddCoins(int _coins);
  /// Takes `_coins` off when the balance allows it; otherwise logs and changes nothing.
  void SubtractCoins(int _coins);
  /// The stored balance.
  int GetCoins() const;

  /// The wallet in effect.
  static Ref<CurrencyManager> instance;
  /// Every coin label that is active, refreshed after each change.
  static OnCoinsChangeEvent coinsChangedEvent;
  /// The store key of the balance.
  std::string _coinsPref = "Coins";
  /// Balance assumed, and written at creation, when the key is absent.
  int _coinsDefaultValue = 100;

 private:
  void Store(long long balance);
};

}  // namespace rb
