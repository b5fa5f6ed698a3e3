/*
 * Draws xorshift128+ numbers from two 64-bit words that splitmix() spreads out from one seed.
 */
#include "platform/math/random.h"

namespace bs {

static uint64_t splitmix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void Random::reseed(uint64_t seed) {
  s0_ = splitmix(seed);
  s1_ = splitmix(seed);
  // From two zero words next() would return 0 for ever.
  if (s0_ == 0 && s1_ == 0) s1_ = 1;
}

uint64_t Random::next() {
  uint64_t a = s0_;
  const uint64_t b = s1_;
  s0_ = b;
  a ^= a << 23;
  s1_ = a ^ b ^ (a >> 17) ^ (b >> 26);
  return s1_ + b;
}

float Random::value() {
  constexpr uint64_t kSteps = 1ull << 24;
  // Integers up to 2^24 convert to float exactly, so no two values of k merge.
  uint64_t k = next() % (kSteps + 1);  // 0 .. 2^24 inclusive
  return static_cast<float>(k) / static_cast<float>(kSteps);
}

int32_t Random::rangeInt(int32_t lo, int32_t hi) {
  if (hi <= lo) return lo;
  // From -2^31 to 2^31 - 1 the span is 2^32 - 1, which would overflow a 32-bit subtraction.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  return static_cast<int32_t>(lo + static_cast<int64_t>(next() % span));
}

Random& random() {
  static Random generator(1);
  return generator;
}

}  // namespace bs
