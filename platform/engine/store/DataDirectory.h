#pragma once
#include <filesystem>

namespace rb {

/// Where player data lives by default: $XDG_DATA_HOME/ringbound when that is an absolute path,
/// else $HOME/.local/share/ringbound.
std::filesystem::path DefaultDataDirectory();

/// Where data the game can make again is kept by default: $XDG_CACHE_HOME/ringbound when that is
/// an absolute path, else $HOME/.cache/ringbound.
std::filesystem::path DefaultCacheDirectory();

/// Where the game keeps what it records about its runs (the log file) by default:
/// $XDG_STATE_HOME/ringbound when that is an absolute path, else $HOME/.local/state/ringbound.
std::filesystem::path DefaultStateDirectory();
/// Where the player's display and input settings are kept by default: $XDG_CONFIG_HOME/ringbound
/// when that is an absolute path, else $HOME/.config/ringbound.
std::filesystem::path DefaultConfigDirectory();

}  // namespace rb
