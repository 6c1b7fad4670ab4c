#pragma once

namespace rb {

/// Names of an enum's values, in value order from 0; specialise for every enum used as a field
/// (a `static constexpr std::array<std::string_view, N> names`).
template <class E>
struct EnumNames;

}  // namespace rb
