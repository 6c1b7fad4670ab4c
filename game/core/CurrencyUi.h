#pragma once
#include <string>

#include "core/Behaviour.h"
#include "core/Ref.h"
#include "ui/Text.h"

namespace rb {

/// A coin label: shows the balance and follows every change while its object is active.
class CurrencyUi : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  /// Shows the integer stored under `_currencyName`.
  void UpdateCurrnecyUi(const std::string& _currencyName);

  Ref<Text> _currencyText;
  bool _updatedOnce = false;
};

}  // namespace rb
