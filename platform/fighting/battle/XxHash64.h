#pragma once
#include <cstddef>
#include <cstdint>

namespace rb::fighting {

/// 64-bit xxHash (XXH64) of `size` bytes, as its published description defines it: four lanes
/// of 8-byte words over 32-byte stripes, then the tail and a final mix. The battle state's hash;
/// it reads eight bytes a step where a byte-wise hash reads one.
uint64_t XxHash64(const void* data, size_t size, uint64_t seed = 0);

}  // namespace rb::fighting
