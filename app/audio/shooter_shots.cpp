/*
 * Builds a soldier's shot by adding pulses into a silent buffer, each a gliding tone over a burst
 * of filtered noise; filter and phase start afresh with each pulse, while the noise runs on.
 */
#include "app/audio/shooter_shots.h"

#include <algorithm>
#include <cmath>

#include "app/audio/synth_tools.h"

namespace bs::audio {

std::vector<float> shooterShot(const ShooterShot& row) {
  std::vector<float> s = silence(row.seconds);
  Noise noise;
  // The last pulse ends with the sound: 0.34 s with three pulses 0.075 s apart leaves 0.19 s each,
  // so they overlap and add up.
  const float pulse = row.seconds - static_cast<float>(row.pulses - 1) * row.gap;  // each pulse's length
  for (int p = 0; p < row.pulses; ++p) {
    LowPass crack(3500.0f);
    float phase = 0;
    const std::size_t from = sampleAt(static_cast<float>(p) * row.gap);
    for (std::size_t i = from; i < std::min(s.size(), from + sampleAt(pulse)); ++i) {
      float t = seconds(i - from);
      // Glides by equal ratios: halfway from 950 to 320 Hz is about 551.
      float hz = row.fromHz * std::pow(row.toHz / row.fromHz, t / pulse);
      if (row.warbleHz > 0) hz *= 1.0f + 0.12f * std::sin(kTwoPi * row.warbleHz * t);
      phase += hz / static_cast<float>(kSampleRate);
      phase -= std::floor(phase);
      // The pulse wave without its offset, so a thin pulse sits about silence as a square does.
      float tone = (phase < row.duty ? 1.0f : -1.0f) - (2.0f * row.duty - 1.0f);
      float edges = std::min({t / 0.0015f, (pulse - t) / 0.005f, 1.0f});
      float v = tone * std::exp(-t * row.ring) + 2.0f * row.crack * crack(noise.next()) * std::exp(-t * 45.0f);
      s[i] += row.loudness * v * edges;
    }
  }
  return s;
}

}  // namespace bs::audio
