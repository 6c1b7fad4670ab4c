#pragma once
#include <cstddef>
#include <string>

namespace rb {

/// Checks that `size` bytes at `data` are one Detour tile of the kind the bake writes before
/// Detour is handed them: Detour trusts its tile data, so counts that do not add up to the size,
/// indices past their arrays or bounds that are not numbers would crash it (or make it read past
/// its memory) later, in the middle of a frame. Returns an empty string for a sound tile, else
/// why it is not.
std::string NavMeshTileProblem(const unsigned char* data, std::size_t size);

}  // namespace rb
