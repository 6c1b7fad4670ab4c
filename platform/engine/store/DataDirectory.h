#pragma once
#include <filesystem>

namespace rb {

/// Where player data lives by default: $XDG_DATA_HOME/ringbound when that is an absolute path,
/// else $HOME/.local/share/ringbound.
std::filesystem::path DefaultDataDirectory();

/// Where data the game can make again is kept by default: $XDG_CACHE_HOME/ringbound when that is
/// an absolute path, else $HOME/.cache/ringbound.
std::filesystem::path DefaultCacheDirectory();

}  // namespace rb
