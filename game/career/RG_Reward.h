#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/assets/FieldCodec.h"

namespace rb {

class LoadContext;

/// One prize of the spin wheel: what it is called, how much it gives, its picture, the store key
/// that receives it and its weight in the draw.
struct RG_Reward {
  /// The prize's label: the amount, a blank and the name when the amount is added, else the name.
  std::string Label() const;

  std::string _name;
  int value = 0;
  /// Sprite name of the prize's picture; empty draws a plain colour.
  std::string _sp;
  /// Add the amount to the stored value; when clear, the stored value becomes the amount.
  bool addValue = true;
  std::string prefsValue = "Coins";
  /// Weight in the draw; 0 or less is never drawn.
  int priority = 100;
};

/// Scene form: {"_name": "Coins", "value": 500, "_sp": "coin", "addValue": true, "prefsValue":
/// "Coins", "priority": 100}; every key is optional.
template <>
struct FieldCodec<RG_Reward> {
  static void Read(RG_Reward& out, const nlohmann::json& v, LoadContext& ctx);
  static std::string Text(const RG_Reward& r);
};

}  // namespace rb
