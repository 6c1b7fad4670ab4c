/*
 * Fills the loading screen with a made-up age, height and weight for each of the two fighters,
 * drawn afresh at every enabling.
 */
#include "game/career/LoadingScreenStats.h"

#include <fmt/format.h>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

namespace rb {
namespace {

// An unset label is skipped, so a screen may leave out some of the texts.
void Show(const Ref<Text>& text, const std::string& value) {
  if (text) text->SetText(value);
}

// Inches as feet and inches: 57 is 5'7".
std::string Height(int inches) { return fmt::format("{}'{}\"", inches / 10, inches % 10); }

}  // namespace

void LoadingScreenStats::Register(TypeRegistry& r) {
  r.Register<LoadingScreenStats>("LoadingScreenStats")
      .Field("agetext1", &LoadingScreenStats::agetext1)
      .Field("agetext2", &LoadingScreenStats::agetext2)
      .Field("heighttext1", &LoadingScreenStats::heighttext1)
      .Field("heighttext2", &LoadingScreenStats::heighttext2)
      .Field("weightText1", &LoadingScreenStats::weightText1)
      .Field("weightText2", &LoadingScreenStats::weightText2);
}

void LoadingScreenStats::OnEnable() {
  // Every draw happens whatever is set, so the generator moves on the same way each time.
  const int age1 = Random::Range(21, 39);
  // Each pair is drawn for fighter 1 first. Changing the order of the draws would give different
  // figures for the same generator state.
  const int age2 = Random::Range(21, 39);
  // The number packs feet in the tens and inches in the units, so it is not a total in inches: 59
  // shows as 5'9" and the next value, 60, as 6'0".
  const int height1 = Random::Range(55, 63);
  const int height2 = Random::Range(55, 63);
  const int weight1 = Random::Range(180, 350);
  const int weight2 = Random::Range(180, 350);
  Show(agetext1, std::to_string(age1));
  Show(agetext2, std::to_string(age2));
  Show(heighttext1, Height(height1));
  Show(heighttext2, Height(height2));
  Show(weightText1, std::to_string(weight1));
  Show(weightText2, std::to_string(weight2));
}

}  // namespace rb
