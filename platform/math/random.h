#pragma once
#include <cstdint>

namespace bs {

// Seeded generator of the game's random numbers (xorshift128+): the same seed gives the same game.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);

  uint64_t next();
  // Uniform in [0, 1] with both ends reachable: 2^24 + 1 evenly spaced floats.
  float value();
  // Uniform in [lo, hi] for floats.
  float range(float lo, float hi) { return lo + (hi - lo) * value(); }
  // Uniform integer in [lo, hi) (hi exclusive); lo when the range is empty.
  int32_t rangeInt(int32_t lo, int32_t hi);

  // The whole state, so a replay starts where the run it recorded did.
  struct State {
    uint64_t s0 = 0, s1 = 0;
    friend bool operator==(const State&, const State&) = default;
  };
  State state() const { return {s0_, s1_}; }
  void setState(State s) {
    s0_ = s.s0;
    s1_ = s.s1;
  }

 private:
  uint64_t s0_ = 0, s1_ = 0;
};

// The process-wide generator that game code draws from; the program seeds it from --seed.
Random& random();

}  // namespace bs
