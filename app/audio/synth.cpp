#include "app/audio/synth.h"

#include <cmath>
#include <cstdint>

namespace bs::audio {

namespace {

constexpr float kTwoPi = 6.2831853f;

float seconds(std::size_t i) { return static_cast<float>(i) / static_cast<float>(kSampleRate); }
std::vector<float> silence(float duration) {
  return std::vector<float>(static_cast<std::size_t>(duration * static_cast<float>(kSampleRate)), 0.0f);
}

struct Noise {
  uint32_t state = 22222;
  float next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }
};

// A crack of noise over a low thump.
std::vector<float> shot() {
  std::vector<float> s = silence(0.22f);
  Noise noise;
  float low = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = seconds(i);
    low += (noise.next() - low) * 0.25f;  // softened noise
    s[i] = 0.55f * low * std::exp(-t * 28.0f) + 0.5f * std::sin(kTwoPi * 95.0f * t) * std::exp(-t * 22.0f);
  }
  return s;
}

// A falling, buzzing sweep.
std::vector<float> beam() {
  std::vector<float> s = silence(0.65f);
  float phase = 0, smooth = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = seconds(i);
    float freq = 400.0f + 900.0f * std::exp(-t * 5.0f);
    phase += freq / static_cast<float>(kSampleRate);
    float saw = 2.0f * (phase - std::floor(phase)) - 1.0f;
    smooth += (saw - smooth) * 0.3f;
    float envelope = std::min(t / 0.01f, 1.0f) * std::exp(-t * 3.5f) * (0.75f + 0.25f * std::sin(kTwoPi * 28.0f * t));
    s[i] = 0.32f * smooth * envelope;
  }
  return s;
}

// A lower, square-edged zap.
std::vector<float> enemyShot() {
  std::vector<float> s = silence(0.32f);
  float phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = seconds(i);
    phase += (230.0f - 120.0f * t / 0.32f) / static_cast<float>(kSampleRate);
    float square = phase - std::floor(phase) < 0.5f ? 1.0f : -1.0f;
    s[i] = 0.22f * square * std::min(t / 0.005f, 1.0f) * std::exp(-t * 9.0f);
  }
  return s;
}

std::vector<float> click() {
  std::vector<float> s = silence(0.045f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = seconds(i);
    s[i] = 0.4f * std::sin(kTwoPi * 1750.0f * t) * std::exp(-t * 110.0f);
  }
  return s;
}

// A short, bright tick: a shot of the player's that counted.
std::vector<float> hitTick() {
  std::vector<float> s = silence(0.06f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = seconds(i);
    s[i] = 0.35f * std::sin(kTwoPi * 2600.0f * t) * std::exp(-t * 80.0f);
  }
  return s;
}

// A kill: two rising notes, a fifth apart, so it is told from a hit without looking.
std::vector<float> killTick() {
  std::vector<float> s = silence(0.22f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = seconds(i);
    float f = t < 0.08f ? 1300.0f : 1950.0f;
    float since = t < 0.08f ? t : t - 0.08f;
    s[i] = 0.3f * std::sin(kTwoPi * f * t) * std::exp(-since * 22.0f) * std::min(since / 0.003f, 1.0f);
  }
  return s;
}

// The player struck: a dull, low thud with a short grunt of noise.
std::vector<float> pain() {
  std::vector<float> s = silence(0.25f);
  Noise noise;
  float low = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = seconds(i);
    low += (noise.next() - low) * 0.08f;
    s[i] = (0.5f * std::sin(kTwoPi * (70.0f + 40.0f * std::exp(-t * 20.0f)) * t) + 0.6f * low) * std::exp(-t * 14.0f);
  }
  return s;
}

// Eight seconds at 120 beats a minute: a plucked bass line over soft chords. Every note fades to nothing inside its
// own beat or bar, so the loop joins without a click.
std::vector<float> music() {
  std::vector<float> s = silence(8.0f);
  const float beat = 0.5f;
  const float bass[16] = {55.0f, 55.0f, 65.41f, 55.0f, 73.42f, 73.42f, 65.41f, 61.74f,
                          49.0f, 49.0f, 58.27f, 49.0f, 55.0f, 65.41f, 73.42f, 82.41f};
  const float chords[4][3] = {{220.0f, 261.63f, 329.63f}, {293.66f, 349.23f, 440.0f},
                              {196.0f, 246.94f, 293.66f}, {220.0f, 277.18f, 329.63f}};
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = seconds(i);
    int b = static_cast<int>(t / beat) % 16;
    float tb = t - static_cast<float>(static_cast<int>(t / beat)) * beat;
    float tri = 2.0f * std::fabs(2.0f * (bass[b] * tb - std::floor(bass[b] * tb + 0.5f))) - 1.0f;
    float pluck = std::exp(-tb * 6.0f) * std::min(tb / 0.004f, 1.0f) * std::min((beat - tb) / 0.01f, 1.0f);
    int bar = static_cast<int>(t / 2.0f) % 4;
    float tbar = t - static_cast<float>(static_cast<int>(t / 2.0f)) * 2.0f;
    float pad = 0;
    for (float f : chords[bar]) pad += std::sin(kTwoPi * f * tbar);
    float swell = std::sin(3.14159265f * tbar / 2.0f);  // 0 at both ends of the bar
    s[i] = 0.2f * tri * pluck + 0.035f * pad * swell * swell;
  }
  return s;
}

struct Entry {
  std::string_view name;
  std::vector<float> (*make)();
};
constexpr Entry kSounds[] = {
    {"shot", shot},          {"beam", beam},   {"enemyshot", enemyShot}, {"enemy", enemyShot},
    {"enemyfire", enemyShot}, {"click", click}, {"music", music},
    {"hit", hitTick},         {"kill", killTick}, {"pain", pain},
};

}  // namespace

const std::vector<float>* synthesisedSound(std::string_view clip) {
  static std::vector<std::vector<float>> made(std::size(kSounds));
  for (std::size_t i = 0; i < std::size(kSounds); ++i)
    if (kSounds[i].name == clip) {
      if (made[i].empty()) made[i] = kSounds[i].make();
      return &made[i];
    }
  return nullptr;
}

const std::vector<std::string_view>& soundNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> n;
    for (const Entry& e : kSounds) n.push_back(e.name);
    return n;
  }();
  return names;
}

}  // namespace bs::audio
