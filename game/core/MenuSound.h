#pragma once
#include <string>

namespace rb {

/// The menus' own sounds by name ("menu_buy", "menu_refused", ...), played once on the Effects
/// bus. A sound that cannot be had is logged the first time and is silence.
class MenuSound {
 public:
  static void Play(const std::string& name);
};

}  // namespace rb
