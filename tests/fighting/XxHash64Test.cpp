#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "fighting/battle/XxHash64.h"

namespace rb::fighting {
namespace {

// Reference values of XXH64 for inputs that reach every part of it: nothing, a tail of under
// four bytes, one stripe with a 4- and 1-byte tail, one with an 8-, 4- and 1-byte tail, and
// several stripes with and without a seed.
TEST(XxHash64Test, MatchesTheReferenceValues) {
  std::vector<unsigned char> bytes(100);
  std::iota(bytes.begin(), bytes.end(), 0);
  struct Case {
    const void* data;
    size_t size;
    uint64_t seed;
    uint64_t expected;
  };
  const Case cases[] = {
      {"", 0, 0, 0xef46db3751d8e999ull},
      {"abc", 3, 0, 0x44bc2cf5ad770999ull},
      {bytes.data(), 37, 0, 0xd93fa2dfee5c24c9ull},
      {bytes.data(), 45, 0, 0x10fdd84d6409abdfull},
      {bytes.data(), 100, 0, 0x6ac1e58032166597ull},
      {bytes.data(), 100, 7, 0x80653e7e9b887cddull},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(XxHash64(c.data, c.size, c.seed), c.expected) << c.size << " bytes, seed " << c.seed;
  }
}

}  // namespace
}  // namespace rb::fighting
