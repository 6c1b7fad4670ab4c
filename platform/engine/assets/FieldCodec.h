/*
 * Converts JSON into typed fields and typed fields into short display text, with one FieldCodec
 * specialisation per kind of type. Read checks the JSON and throws FieldError on a mismatch; Text
 * builds the string. Containers delegate to the codec of their element type, so nested types
 * combine freely, and numbers share the range checks in the codec namespace. Object references and
 * assets are resolved through the LoadContext. The shared_ptr Read is defined at the end, after
 * AssetCache.h, because it calls the cache's Get.
 */
#pragma once
#include <array>
#include <cmath>
#include <fmt/format.h>
#include <initializer_list>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/EventList.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/LoadContext.h"

namespace rb {

namespace codec {
inline std::string Float(double v) {
  // Whole numbers below 1e9 print in full: 1234567 stays "1234567", where {:g} would give
  // "1.23457e+06". The bound also keeps the cast within long long. Fractions get six significant
  // digits, so 0.1f widened to double still prints as "0.1".
  if (v == std::floor(v) && std::abs(v) < 1e9) return fmt::format("{}", static_cast<long long>(v));
  return fmt::format("{:g}", v);
}
/// A number that fits a float: a larger or non-finite one would load as an infinity.
inline float Number(const nlohmann::json& v) {
  if (!v.is_number()) throw FieldError("wrong type (expected a number)");
  // Read as double first, so that 1e39 is still finite here and can be compared with the float
  // limit before narrowing.
  const double d = v.get<double>();
  if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) {
    throw FieldError(fmt::format("out of range ({} is not a finite number within ±{:g})", v.dump(),
                                 std::numeric_limits<float>::max()));
  }
  return static_cast<float>(d);
}
/// An integer from `low` to `high`; nlohmann keeps integers above INT64_MAX as unsigned, so
/// those are told apart before any conversion can wrap them.
inline long long Integer(const nlohmann::json& v, long long low, long long high,
                         const char* wrongType) {
  if (!v.is_number_integer()) throw FieldError(wrongType);
  // The parser stores non-negative integers as unsigned, so 3000000000 takes the first branch and
  // fails against INT32_MAX, while -5 takes the second. The first branch tests only `high`, which
  // relies on `low` being zero or less and `high` not being negative.
  const bool fits = v.is_number_unsigned()
                        ? v.get<unsigned long long>() <= static_cast<unsigned long long>(high)
                        : v.get<long long>() >= low && v.get<long long>() <= high;
  if (!fits) throw FieldError("wrong type (integer out of range)");
  return v.get<long long>();
}
template <size_t N>
std::array<float, N> Floats(const nlohmann::json& v) {
  // The length must match exactly; missing components are not filled in and extra ones are not
  // dropped.
  if (!v.is_array() || v.size() != N) {
    throw FieldError(fmt::format("wrong type (expected an array of {} numbers)", N));
  }
  std::array<float, N> out{};
  for (size_t i = 0; i < N; ++i) out[i] = Number(v[i]);
  return out;
}
/// "(a, b, ...)" of the numbers, appended in order (no string is inserted before another).
inline std::string Tuple(std::initializer_list<double> values) {
  std::string out = "(";
  for (double v : values) {
    // A size above 1 means something follows the opening bracket, so the first number gets no
    // comma: {1, 0.5} gives "(1, 0.5)".
    if (out.size() > 1) out += ", ";
    out += Float(v);
  }
  out += ')';
  return out;
}
}  // namespace codec

template <>
struct FieldCodec<int> {
  // A number written with a fraction is rejected even when whole: 2 loads, 2.0 does not.
  static void Read(int& out, const nlohmann::json& v, LoadContext&) {
    out = static_cast<int>(
        codec::Integer(v, INT32_MIN, INT32_MAX, "wrong type (expected an integer)"));
  }
  static std::string Text(int v) { return std::to_string(v); }
};

template <>
struct FieldCodec<float> {
  // Integers are accepted too, so 3 loads as 3.0f.
  static void Read(float& out, const nlohmann::json& v, LoadContext&) { out = codec::Number(v); }
  static std::string Text(float v) { return codec::Float(v); }
};

template <>
struct FieldCodec<bool> {
  static void Read(bool& out, const nlohmann::json& v, LoadContext&) {
    // Numbers do not stand in for booleans: 0 and 1 are errors.
    if (!v.is_boolean()) throw FieldError("wrong type (expected true or false)");
    out = v.get<bool>();
  }
  static std::string Text(bool v) { return v ? "true" : "false"; }
};

template <>
struct FieldCodec<std::string> {
  static void Read(std::string& out, const nlohmann::json& v, LoadContext&) {
    if (!v.is_string()) throw FieldError("wrong type (expected a string)");
    out = v.get<std::string>();
  }
  static std::string Text(const std::string& v) { return v; }
};

template <>
struct FieldCodec<Vector2> {
  static void Read(Vector2& out, const nlohmann::json& v, LoadContext&) {
    auto f = codec::Floats<2>(v);
    out = {f[0], f[1]};
  }
  static std::string Text(const Vector2& v) { return codec::Tuple({v.x, v.y}); }
};

template <>
struct FieldCodec<Vector3> {
  static void Read(Vector3& out, const nlohmann::json& v, LoadContext&) {
    auto f = codec::Floats<3>(v);
    out = {f[0], f[1], f[2]};
  }
  static std::string Text(const Vector3& v) { return codec::Tuple({v.x, v.y, v.z}); }
};

/// Colours are [r, g, b] or [r, g, b, a] with components 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
  static void Read(Color& out, const nlohmann::json& v, LoadContext&) {
    if (v.is_string()) {
      std::string s = v.get<std::string>();
      // Seven characters are '#' and three hex pairs, nine add a pair for alpha. Checking every
      // digit first means std::stoi below cannot throw or stop early.
      if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
          s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
        throw FieldError("wrong type (expected a colour like \"#RRGGBB\")");
      }
      // Takes the pair starting at `i`: "#FF8000" gives 255/255 = 1, 128/255 = about 0.502 and 0,
      // with alpha 1 because there is no fourth pair.
      auto byte = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f; };
      out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
      return;
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) {
      throw FieldError("wrong type (expected [r, g, b], [r, g, b, a] or \"#RRGGBB\")");
    }
    // Array components are used as written; only the hex form is divided by 255.
    out = {codec::Number(v[0]), codec::Number(v[1]), codec::Number(v[2]),
           v.size() == 4 ? codec::Number(v[3]) : 1.0f};
  }
  static std::string Text(const Color& c) { return codec::Tuple({c.r, c.g, c.b, c.a}); }
};

// Relies on the enumerators running from 0 without gaps in the same order as EnumNames, because an
// index into the names is cast straight to the enum. For WrapMode both "Loop" and 2 give Loop.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(E& out, const nlohmann::json& v, LoadContext&) {
    const auto& names = EnumNames<E>::names;
    if (v.is_string()) {
      for (size_t i = 0; i < names.size(); ++i) {
        // The comparison is case-sensitive, so "loop" does not match "Loop".
        if (names[i] == v.get<std::string>()) {
          out = static_cast<E>(i);
          return;
        }
      }
    } else if (v.is_number_integer() && v.get<long long>() >= 0 &&
               v.get<long long>() < static_cast<long long>(names.size())) {
      out = static_cast<E>(v.get<int>());
      return;
    }
    // Reached by an unknown name, an index outside the list and any other JSON type alike; the
    // message lists the accepted names.
    std::string list;
    for (auto n : names) list += (list.empty() ? "" : ", ") + std::string(n);
    throw FieldError("wrong type (expected one of: " + list + ")");
  }
  static std::string Text(E v) {
    auto i = static_cast<size_t>(v);
    const auto& names = EnumNames<E>::names;
    // A value with no name prints as its number instead of reading past the array.
    return i < names.size() ? std::string(names[i]) : std::to_string(i);
  }
};

/// A reference to an object of the same scene, by its id (or null).
template <>
struct FieldCodec<Ref<GameObject>> {
  static void Read(Ref<GameObject>& out, const nlohmann::json& v, LoadContext& ctx) {
    out = ctx.ObjectById(v);
  }
  static std::string Text(const Ref<GameObject>& r) { return r ? r->name() : "null"; }
};

/// A reference to a component: the id of the object that carries it.
template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static void Read(Ref<C>& out, const nlohmann::json& v, LoadContext& ctx) {
    GameObject* go = ctx.ObjectById(v);
    // No object is a valid, empty reference. An object that lacks the component is an error, so a
    // wrong id is noticed at load.
    if (!go) {
      out = nullptr;
      return;
    }
    C* c = go->GetComponent<C>();
    if (!c) {
      throw FieldError("dangling reference (object id " + v.dump() + " '" + go->name() +
                       "' has no component of the field's type)");
    }
    out = c;
  }
  static std::string Text(const Ref<C>& r) { return r ? r->gameObject().name() : "null"; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(std::vector<T>& out, const nlohmann::json& v, LoadContext& ctx) {
    if (!v.is_array()) throw FieldError("wrong type (expected an array)");
    // Elements are created before they are read, so T must be default-constructible. Reading into
    // a local list leaves `out` as it was when an item fails.
    std::vector<T> items(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      try {
        FieldCodec<T>::Read(items[i], v[i], ctx);
      } catch (const FieldError& e) {
        // Each nesting level adds its own index, so a fault in a list of lists reads "item 2: item
        // 0: ...".
        throw FieldError(fmt::format("item {}: {}", i, e.what()));
      }
    }
    out = std::move(items);
  }
  static std::string Text(const std::vector<T>& items) {
    std::string s = "[";
    for (size_t i = 0; i < items.size(); ++i) s += (i ? ", " : "") + FieldCodec<T>::Text(items[i]);
    return s + "]";
  }
};

template <class T, size_t N>
struct FieldCodec<std::array<T, N>> {
  static void Read(std::array<T, N>& out, const nlohmann::json& v, LoadContext& ctx) {
    // The size is fixed by the type, so two items for N = 3 fail before any element is written.
    // Elements are then read straight into `out`.
    if (!v.is_array() || v.size() != N) {
      throw FieldError(fmt::format("wrong type (expected an array of {} items)", N));
    }
    for (size_t i = 0; i < N; ++i) FieldCodec<T>::Read(out[i], v[i], ctx);
  }
  static std::string Text(const std::array<T, N>& items) {
    std::string s = "[";
    for (size_t i = 0; i < N; ++i) s += (i ? ", " : "") + FieldCodec<T>::Text(items[i]);
    return s + "]";
  }
};

// A declaration is enough for the is_same_v test in the shared_ptr codec, which needs no complete
// type.
class Template;

/// Shared assets (templates, materials, sprites, clips ...) by name through the asset cache. A
/// template may also be named relative to the file being loaded (see LoadContext::TemplateName).
template <class A>
struct FieldCodec<std::shared_ptr<A>> {
  static void Read(std::shared_ptr<A>& out, const nlohmann::json& v, LoadContext& ctx);
  static std::string Text(const std::shared_ptr<A>& a) { return a ? a->name() : "null"; }
};

/// An event list: [{"target": id, "component": "Type", "method": "Name", "arg": value}, ...].
template <>
struct FieldCodec<EventList> {
  static void Read(EventList& out, const nlohmann::json& v, LoadContext& ctx);
  static std::string Text(const EventList& e) {
    return fmt::format("{} calls", e.persistentCalls.size());
  }
};

}  // namespace rb

#include "engine/assets/AssetCache.h"

namespace rb {

template <class A>
void FieldCodec<std::shared_ptr<A>>::Read(std::shared_ptr<A>& out, const nlohmann::json& v,
                                          LoadContext& ctx) {
  // Null is the way to leave an asset field empty; an empty string is still looked up as a name.
  if (v.is_null()) {
    out = nullptr;
    return;
  }
  if (!v.is_string()) throw FieldError("wrong type (expected an asset name or null)");
  std::string name = v.get<std::string>();
  // Resolved before the lookup, so the cache files the template under the resolved name, not the
  // one written in the JSON.
  if constexpr (std::is_same_v<A, Template>) name = ctx.TemplateName(name);
  std::string error;
  out = ctx.assets().Get<A>(name, error);
  // A failed lookup stops the load with the loader's error. The cache remembers that error, so a
  // second field with the same name fails alike without loading again.
  if (!out) throw FieldError("missing asset: " + error);
}

}  // namespace rb
