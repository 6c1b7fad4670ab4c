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
  /// Adds `_coins` to the balance (held at the 32-bit limit) and raises the event. No save. A
  /// negative amount is refused with a log line and changes nothing.
  void AddCoins(int _coins);
  /// Takes `_coins` off when the balance allows it; otherwise logs and changes nothing. A
  /// negative amount is refused with a log line. True when the coins were taken, so a purchase
  /// hands over its goods only for a spend that happened.
  bool SubtractCoins(int _coins);
  /// The stored balance (the default when absent). A stored value that is not a count of coins,
  /// a string or a negative number, counts as 0 and is logged once until a good value is read.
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
  /// False (with a log line naming `action`) for a negative amount.
  bool AcceptsAmount(const char* action, int amount) const;
  void Store(long long balance);

  mutable bool reportedBadBalance_ = false;
};

}  // namespace rb
