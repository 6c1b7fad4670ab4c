#pragma once
#include <filesystem>

namespace rb {

/// Where player data lives by default: $XDG_DATA_HOME/ringbound when that is an absolute path,
/// else $HOME/.local/share/ringbound.
std::filesystem::path DefaultDataDirectory();

}  // namespace rb
