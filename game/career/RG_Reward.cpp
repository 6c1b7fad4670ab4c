/*
 * Reads a wheel prize from its scene JSON and makes the texts that describe it. Keys are matched
 * one by one, and an unknown key is an error rather than ignored, so a misspelt name cannot pass
 * as a default.
 */
#include "game/career/RG_Reward.h"

#include <nlohmann/json.hpp>

#include "engine/assets/LoadContext.h"

namespace rb {
namespace {

// Puts the key in front of a nested error, so the message names the field at fault.
template <class T>
void ReadKey(T& out, const std::string& key, const nlohmann::json& value, LoadContext& ctx) {
  try {
    FieldCodec<T>::Read(out, value, ctx);
  } catch (const FieldError& e) {
    throw FieldError(key + ": " + e.what());
  }
}

}  // namespace

std::string RG_Reward::Label() const {
  return addValue ? std::to_string(value) + " " + _name : _name;
}

void FieldCodec<RG_Reward>::Read(RG_Reward& out, const nlohmann::json& v, LoadContext& ctx) {
  if (!v.is_object()) throw FieldError("wrong type (expected {\"_name\": ..., ...})");
  // Filled apart from out, so a throw halfway leaves the caller's prize untouched. Keys that are
  // absent keep the struct's defaults.
  RG_Reward prize;
  for (auto& [key, value] : v.items()) {
    if (key == "_name") {
      ReadKey(prize._name, key, value, ctx);
    } else if (key == "value") {
      ReadKey(prize.value, key, value, ctx);
    } else if (key == "_sp") {
      ReadKey(prize._sp, key, value, ctx);
    } else if (key == "addValue") {
      ReadKey(prize.addValue, key, value, ctx);
    } else if (key == "prefsValue") {
      ReadKey(prize.prefsValue, key, value, ctx);
    } else if (key == "priority") {
      ReadKey(prize.priority, key, value, ctx);
    } else {
      throw FieldError(key + ": unknown field");
    }
  }
  // A missing prefsValue has kept its default, so only one written as empty ends here.
  if (prize.prefsValue.empty()) throw FieldError("prefsValue: must name a store key");
  out = std::move(prize);
}

std::string FieldCodec<RG_Reward>::Text(const RG_Reward& r) {
  return r.Label() + " (" + r.prefsValue + ", priority " + std::to_string(r.priority) + ")";
}

}  // namespace rb
