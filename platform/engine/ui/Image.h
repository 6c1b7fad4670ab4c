#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/EnumNames.h"
#include "engine/core/MathTypes.h"

namespace rb {

class TypeRegistry;

/// How an image is drawn: whole, or only the part given by its fill amount.
enum class ImageType { Simple, Filled };
template <>
struct EnumNames<ImageType> {
  static constexpr std::array<std::string_view, 2> names = {"Simple", "Filled"};
};
/// The direction a filled image fills in.
enum class FillMethod { Horizontal, Vertical, Radial360 };
template <>
struct EnumNames<FillMethod> {
  static constexpr std::array<std::string_view, 3> names = {"Horizontal", "Vertical", "Radial360"};
};

/// A UI picture: a sprite tinted by a colour, or a plain colour.
class Image : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  float fillAmount() const { return fillAmount_; }
  /// Sets the fill, clamped to 0..1.
  void SetFillAmount(float value);

  Color color{1, 1, 1, 1};
  std::string sprite;  // sprite name; empty draws the plain colour
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;  // 0 fills from left/bottom, 1 from right/top

 private:
  float fillAmount_ = 1;
};

}  // namespace rb
