#pragma once
// The few parts every synthesised sound is built from: time by sample, noise, a low-pass, a sine oscillator.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "app/audio/synth.h"

namespace bs::audio {

inline constexpr float kTwoPi = 6.2831853f;

inline float seconds(std::size_t i) { return static_cast<float>(i) / static_cast<float>(kSampleRate); }
inline std::size_t sampleAt(float t) { return static_cast<std::size_t>(std::max(t, 0.0f) * kSampleRate); }
inline std::vector<float> silence(float duration) { return std::vector<float>(sampleAt(duration), 0.0f); }

// White noise, -1 to 1; the same seed gives the same sound every run.
struct Noise {
  uint32_t state = 22222;
  float next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }
  float between(float low, float high) { return low + (high - low) * 0.5f * (next() + 1.0f); }
};

// One pole: each sample moves a share of the way to the input, so what changes faster than `hz` is smoothed away.
struct LowPass {
  explicit LowPass(float hz) : k(1.0f - std::exp(-kTwoPi * hz / static_cast<float>(kSampleRate))) {}
  float operator()(float x) { return y += (x - y) * k; }
  float k, y = 0;
};

// A sine by rotation, a multiply and an add a sample: for hums and tones that last seconds.
struct Oscillator {
  explicit Oscillator(float hz) : e(2.0f * std::sin(3.14159265f * hz / static_cast<float>(kSampleRate))) {}
  float operator()() {
    c -= e * s;
    s += e * c;
    return s;
  }
  float e, c = 1, s = 0;
};

// exp(-t * perSecond) from 1, a sample at a time by one multiply.
struct Decay {
  explicit Decay(float perSecond) : k(std::exp(-perSecond / static_cast<float>(kSampleRate))) {}
  float operator()() {
    float now = v;
    v *= k;
    return now;
  }
  float k, v = 1;
};

}  // namespace bs::audio
