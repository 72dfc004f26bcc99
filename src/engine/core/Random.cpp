/*
 * Generates repeatable random numbers from four 32-bit state words. Seed fills them from one
 * 64-bit value, and every other method draws through NextU32, so the order of calls decides the
 * results.
 */
#include "engine/core/Random.h"

namespace ct {

namespace {
uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
  uint64_t x = seed;
  uint64_t a = SplitMix64(x), b = SplitMix64(x);
  // The two mixed values cannot both be 0, which matters because an all-zero state would yield 0
  // forever.
  s_[0] = uint32_t(a);
  s_[1] = uint32_t(a >> 32);
  s_[2] = uint32_t(b);
  s_[3] = uint32_t(b >> 32);
}

uint32_t Random::NextU32() {
  uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
  // Rejection keeps every value equally likely.
  uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
  uint64_t r;
  // For a span of 10 the limit is 4294967290, so the top 6 values are drawn again.
  do {
    r = NextU32();
  } while (r >= limit);
  return int(int64_t(minInclusive) + int64_t(r % span));
}

// 24 bits fit a float exactly, so the result stays below 1.
float Random::Value01() { return float(NextU32() >> 8) * (1.0f / 16777216.0f); }

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * (float(NextU32() >> 8) / 16777215.0f);
}

Vec3 Random::InsideUnitSphere() {
  for (;;) {
    Vec3 p{Value01() * 2 - 1, Value01() * 2 - 1, Value01() * 2 - 1};
    if (glm::dot(p, p) < 1.0f) return p;
  }
}

}  // namespace ct
