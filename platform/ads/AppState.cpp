/*
 * Names application states; any value other than Foreground reads "Background".
 */
#include "ads/AppState.h"

namespace rb {

std::string_view AppStateName(AppState state) {
  return state == AppState::Foreground ? "Foreground" : "Background";
}

}  // namespace rb
