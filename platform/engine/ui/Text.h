/*
 * Defines a label as stored text plus public style fields, along with the two enums those fields
 * use and the tables that give their values text names.
 */
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/EnumNames.h"
#include "engine/core/MathTypes.h"

namespace rb {

class TypeRegistry;

/// Where text sits inside its rectangle.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
template <>
struct EnumNames<TextAnchor> {
  // Listed in the enum's order, so a value is also its name's index: MiddleCenter is 4 in both. A
  // new anchor needs its name at the same position and a larger array size.
  static constexpr std::array<std::string_view, 9> names = {
      "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
      "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
};

/// The label's typeface: Mono lines up columns of a table.
enum class FontFace { Sans, Mono };
template <>
struct EnumNames<FontFace> {
  static constexpr std::array<std::string_view, 2> names = {"Sans", "Mono"};
};

/// A UI label.
class Text : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  const std::string& text() const { return text_; }
  // Taken by value and moved, so a temporary string is not copied.
  void SetText(std::string value) { text_ = std::move(value); }

  int fontSize = 24;
  FontFace font = FontFace::Sans;
  Color color{0.2f, 0.2f, 0.2f, 1};
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;

 private:
  std::string text_;
};

}  // namespace rb
