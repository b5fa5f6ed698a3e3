#include "app/audio/place_beds.h"

#include <algorithm>
#include <cmath>

#include "app/audio/synth_tools.h"

namespace bs::audio {

namespace {

constexpr float kJoin = 1.0f;  // seconds of the loop's end crossfaded into its start
constexpr float kTail = 3.0f;  // the longest an event rings: none starts later than this before the loop's end

float rmsOf(const std::vector<float>& s) {
  double sum = 0;
  for (float x : s) sum += static_cast<double>(x) * x;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(std::max<std::size_t>(s.size(), 1))));
}

// `count` moments spread over the loop, each at an uneven place within its own share of it.
std::vector<float> moments(int count, Noise& noise) {
  std::vector<float> at;
  const float span = kBedSeconds - kJoin - kTail;
  for (int k = 0; k < count; ++k)
    at.push_back(kJoin + span * (static_cast<float>(k) + noise.between(0.1f, 0.9f)) / static_cast<float>(count));
  return at;
}

// The bed's first layer, rushing air: a band of noise that swells and falls as gusts come and go at random. Nothing in it is higher than
// a couple of kilohertz, so it is made at a quarter of the sample rate and drawn out between those samples.
void fillWithWind(std::vector<float>& s, const PlaceBed& b, Noise& noise) {
  constexpr std::size_t kStep = 4;
  auto atQuarterRate = [](float hz) { return LowPass(hz * static_cast<float>(kStep)); };
  LowPass band = atQuarterRate(b.windHz), under = atQuarterRate(b.windHz * 0.2f), gust = atQuarterRate(0.5f);
  const std::size_t gustEvery = sampleAt(0.7f) / kStep;
  float target = 1, before = 0;
  double energy = 0;
  for (std::size_t q = 0; q * kStep < s.size(); ++q) {
    if (q % gustEvery == 0) target = 1.0f + b.gusts * noise.next();
    float air = band(noise.next()), now = (air - under(air)) * gust(target);
    for (std::size_t k = 0; k < kStep && q * kStep + k < s.size(); ++k) {
      float x = before + (now - before) * static_cast<float>(k + 1) / static_cast<float>(kStep);
      s[q * kStep + k] = x;
      energy += static_cast<double>(x) * x;
    }
    before = now;
  }
  const float scale = b.wind / std::max(static_cast<float>(std::sqrt(energy / static_cast<double>(s.size()))), 1e-6f);
  for (float& x : s) x *= scale;
}

// A gun far off: a dull crack, its echo off the far walls, and a soft tail.
void addFarShot(std::vector<float>& s, float at, float level, float hz, Noise& noise) {
  LowPass dull(hz), rumble(hz / 8.0f);
  Decay crack(30.0f), echo(22.0f), tail(5.0f);
  const std::size_t from = sampleAt(at), echoAt = sampleAt(0.17f);
  for (std::size_t i = from; i < std::min(s.size(), from + sampleAt(0.6f)); ++i) {
    float t = seconds(i - from), n = dull(noise.next());
    float ring = crack() + 0.12f * tail() + (i - from >= echoAt ? 0.3f * echo() : 0.0f);
    s[i] += level * 4.0f * (n - rumble(n)) * ring * std::min(t / 0.003f, 1.0f);
  }
}

// One far shot or a burst of a few, a rifle's rate apart.
void addFarFire(std::vector<float>& s, const PlaceBed& b, Noise& noise) {
  for (float at : moments(b.farFire, noise)) {
    int rounds = noise.next() > 0.2f ? 1 : static_cast<int>(noise.between(2.0f, 6.9f));
    float gap = noise.between(0.08f, 0.13f), level = b.far * noise.between(0.5f, 1.0f);
    for (int r = 0; r < rounds; ++r)
      addFarShot(s, at + static_cast<float>(r) * gap, level * noise.between(0.8f, 1.0f), b.farHz, noise);
  }
}

// A shell landing far off: a low boom that rolls on for seconds.
void addBoom(std::vector<float>& s, float at, float level, Noise& noise) {
  LowPass low(90.0f), lower(25.0f);
  Oscillator body(36.0f);
  Decay fade(2.0f);
  const std::size_t from = sampleAt(at);
  for (std::size_t i = from; i < std::min(s.size(), from + sampleAt(kTail)); ++i) {
    float t = seconds(i - from), n = low(noise.next());
    float roll = 8.0f * (n - lower(n)) + 0.5f * body();
    s[i] += level * roll * fade() * std::min(t / 0.03f, 1.0f);
  }
}

// A tone gliding from one pitch to another with its loudness rising and falling once: a siren, a shell's whistle.
void addGlide(std::vector<float>& s, float at, float length, float level, float (*hzAt)(float)) {
  const std::size_t from = sampleAt(at);
  Oscillator tone(hzAt(0)), swell(0.5f / length);
  for (std::size_t i = from; i < std::min(s.size(), from + sampleAt(length)); ++i) {
    if ((i - from) % 32 == 0)  // the pitch moves slowly: a new one every 32 samples is as smooth; sin x ~ x this low
      tone.e = kTwoPi * hzAt(seconds(i - from) / length) / static_cast<float>(kSampleRate);
    float x = tone(), up = swell();
    s[i] += level * up * up * (x + 0.5f * x * tone.c);  // sin 2x = 2 sin x cos x: a quarter of the octave above
  }
}

// Partials that ring and die together, at the given pitches and rates: steel struck, a cricket's chirp.
void addRing(std::vector<float>& s, float at, float length, float level, std::initializer_list<std::pair<float, float>> partials) {
  const std::size_t from = sampleAt(at);
  for (auto [hz, decay] : partials) {
    Oscillator tone(hz);
    Decay fade(decay);
    const float heard = std::min(length, 7.0f / decay);  // past e^-7, 60 dB down, nothing is left to hear
    for (std::size_t i = from; i < std::min(s.size(), from + sampleAt(heard)); ++i) {
      float t = seconds(i - from);
      s[i] += level * tone() * fade() * std::min(t / 0.002f, 1.0f);
    }
  }
}

// A steady hum on a root and its next two harmonics: one period worked out, then laid end to end (the root divides
// the sample rate, so the period is a whole number of samples).
void addHum(std::vector<float>& s, int hz, float level) {
  std::vector<float> period(static_cast<std::size_t>(kSampleRate / hz));
  for (std::size_t i = 0; i < period.size(); ++i) {
    float x = kTwoPi * static_cast<float>(i) / static_cast<float>(period.size());
    period[i] = level * (std::sin(x) + 0.5f * std::sin(2 * x) + 0.25f * std::sin(3 * x));
  }
  for (std::size_t i = 0, at = 0; i < s.size(); ++i, at = at + 1 == period.size() ? 0 : at + 1) s[i] += period[at];
}

void addOwn(std::vector<float>& s, const PlaceBed& b, Noise& noise) {
  const float level = b.ownLevel;
  switch (b.own) {
    case PlaceSound::Rattle:
      for (float at : moments(5, noise)) {
        LowPass high(2500.0f), low(700.0f);
        float rate = noise.between(11.0f, 16.0f), length = noise.between(0.5f, 1.1f);
        const std::size_t from = sampleAt(at);
        for (std::size_t i = from; i < std::min(s.size(), from + sampleAt(length)); ++i) {
          float t = seconds(i - from), n = high(noise.next());
          float shake = std::max(0.0f, std::sin(kTwoPi * rate * t));
          shake *= shake;
          shake *= shake;
          s[i] += level * 5.0f * (n - low(n)) * shake * std::sin(3.14159265f * t / length);
        }
      }
      break;
    case PlaceSound::Siren:
      addGlide(s, noise.between(3.0f, 6.0f), 12.0f, level, [](float u) {
        return 720.0f + 180.0f * std::sin(kTwoPi * u * 3.5f);
      });
      break;
    case PlaceSound::Hum:
      addHum(s, 100, 0.25f * level);
      for (float at : moments(7, noise)) {
        float hz = noise.between(300.0f, 700.0f);
        addRing(s, at, 1.2f, 0.6f * level * noise.between(0.5f, 1.0f), {{hz, 6}, {hz * 2.76f, 9}, {hz * 5.4f, 14}});
      }
      break;
    case PlaceSound::Shells:
      for (float at : moments(3, noise)) {
        addGlide(s, at, 1.4f, 0.3f * level, [](float u) { return 1400.0f - 900.0f * u; });
        addBoom(s, at + 1.4f, 2.0f * level, noise);
      }
      break;
    case PlaceSound::Crickets:
      addHum(s, 50, 0.2f * level);
      for (float hz : {4300.0f, 4700.0f}) {
        for (float at = noise.between(0.2f, 1.0f); at < kBedSeconds + kJoin - 0.2f; at += noise.between(0.6f, 1.3f)) {
          float loud = level * noise.between(0.3f, 0.6f) * (hz > 4500.0f ? 0.6f : 1.0f);
          for (int pulse = 0; pulse < 3; ++pulse) addRing(s, at + 0.032f * static_cast<float>(pulse), 0.03f, loud, {{hz, 90}});
        }
      }
      break;
  }
}

}  // namespace

std::vector<float> placeBed(const PlaceBed& b) {
  std::vector<float> s = silence(kBedSeconds + kJoin);
  Noise noise{b.seed};
  fillWithWind(s, b, noise);
  addFarFire(s, b, noise);
  for (float at : moments(b.booms, noise)) addBoom(s, at, b.boom * noise.between(0.6f, 1.0f), noise);
  addOwn(s, b, noise);
  // The loop's end, faded out over its start fading in, at the same power: the join is not heard.
  const std::size_t loop = sampleAt(kBedSeconds), join = sampleAt(kJoin);
  for (std::size_t i = 0; i < join; ++i) {
    float u = static_cast<float>(i) / static_cast<float>(join);
    s[i] = s[i] * std::sqrt(u) + s[loop + i] * std::sqrt(1.0f - u);
  }
  s.resize(loop);
  const float scale = std::pow(10.0f, kBedRmsDb / 20.0f) / std::max(rmsOf(s), 1e-6f);
  for (float& x : s) x *= scale;
  return s;
}

}  // namespace bs::audio
