#pragma once
#include <string_view>

namespace rb {

/// Whether the application has the focus.
enum class AppState { Background, Foreground };

/// Text name of a state: "Background" or "Foreground".
std::string_view AppStateName(AppState state);

}  // namespace rb
