/*
 * Expands a seed into four state words and derives every integer, float and point from Next. The
 * static functions share the current EngineContext's generator, so one caller's draw shifts what
 * later callers get.
 */
#include "engine/core/Random.h"

#include "engine/core/EngineContext.h"

namespace rb {
namespace {
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
std::uint32_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<std::uint32_t>(z ^ (z >> 31));
}
}  // namespace

void RandomGenerator::Seed(std::uint32_t seed) {
  std::uint64_t x = seed;
  // SplitMix advances x, so even seed 0 gives a non-zero state; from all zeros Next would return 0
  // forever.
  for (auto& word : s_) word = SplitMix(x);
}

std::uint32_t RandomGenerator::Next() {
  std::uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  std::uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

int RandomGenerator::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Widened first, as the span can exceed int: -2147483648 to 2147483647 gives 4294967295.
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
  // Rejection sampling keeps every value equally likely.
  std::uint64_t limit = (std::uint64_t(1) << 32) - ((std::uint64_t(1) << 32) % span);
  std::uint64_t r;
  do {
    // For span 10 the limit is 4294967290; the six draws from there up would favour 0 to 5, so
    // they are redrawn.
    r = Next();
  } while (r >= limit);
  return static_cast<int>(min + static_cast<std::int64_t>(r % span));
}

float RandomGenerator::Range(float min, float max) {
  double unit = static_cast<double>(Next()) / 4294967295.0;  // [0, 1] inclusive
  return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

Vector3 RandomGenerator::InsideUnitSphere() {
  while (true) {
    Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    // Cube points outside the sphere are redrawn, which keeps density even but makes the number of
    // draws vary.
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

int Random::Range(int min, int maxExclusive) {
  return EngineContext::Current().random->Range(min, maxExclusive);
}
float Random::Range(float min, float max) {
  return EngineContext::Current().random->Range(min, max);
}
float Random::value() { return EngineContext::Current().random->Value(); }
Vector3 Random::insideUnitSphere() { return EngineContext::Current().random->InsideUnitSphere(); }
void Random::InitState(std::uint32_t seed) { EngineContext::Current().random->Seed(seed); }

}  // namespace rb
