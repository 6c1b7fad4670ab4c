#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "engine/render/UiRect.h"

namespace rb {

/// Horizontal placement of text in its rectangle (also the alignment of wrapped lines).
enum class UiTextAlign { Left, Center, Right };
/// Vertical placement of text in its rectangle.
enum class UiTextVerticalAlign { Top, Middle, Bottom };

/// The typeface of a run of text: proportional, or monospaced for tables whose columns must line
/// up.
enum class UiFontFace { Sans, Mono };

/// A run of UTF-8 text placed in a rectangle of the UI.
struct UiText {
  std::string text;  ///< UTF-8; "\n" starts a new line
  UiRect rect;
  float fontSize = 14.0f;  ///< em size in reference pixels
  UiFontFace face = UiFontFace::Sans;
  glm::vec4 color{1.0f};
  UiTextAlign align = UiTextAlign::Left;
  UiTextVerticalAlign verticalAlign = UiTextVerticalAlign::Top;
  bool wrap = false;  ///< break lines at the rectangle's width
  bool outline = false;
  glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
  float outlineWidth = 1.0f;   ///< reference pixels
  std::optional<UiRect> clip;  ///< drawn only inside this rectangle
};

}  // namespace rb
