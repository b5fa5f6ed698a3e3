/*
 * Measures a sound's loudness, spectrum and ring, reads from the content the volume each clip is
 * played at, and writes samples out as a WAV file. The level measures go through rmsDb and dbfs,
 * so they share one scale and one floor of -200 dB. The octave profile instead compares the bands
 * of a Fourier transform with their total, so it tells a sound's colour, not its loudness. Nothing
 * is kept between calls.
 */
#include "app/audio/sound_measure.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/audio/synth.h"

namespace bs::audio {

namespace {

double energyOf(std::span<const float> samples) {
  double sum = 0;
  for (float x : samples) sum += static_cast<double>(x) * x;
  return sum;
}

// Gain multiplies the amplitude before the logarithm, so 0.5 lowers the result by about 6 dB.
// Empty input returns early because the mean would divide by zero.
float rmsDb(std::span<const float> samples, float gain) {
  if (samples.empty()) return dbfs(0);
  return dbfs(gain * static_cast<float>(std::sqrt(energyOf(samples) / static_cast<double>(samples.size()))));
}

// In place, the length a power of two.
void fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  // Puts the elements in bit-reversed order, which the in-place passes below rely on: for n = 8, i
  // = 1, 2, 3 meets j = 4, 2, 6. Swapping only when i < j keeps a pair from being swapped back.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    std::complex<double> step = std::polar(1.0, -2.0 * 3.14159265358979 / static_cast<double>(len));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> w = 1;
      for (std::size_t k = 0; k < len / 2; ++k, w *= step) {
        std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

}  // namespace

float dbfs(float amplitude) { return amplitude > 1e-10f ? 20.0f * std::log10(amplitude) : -200.0f; }

Level levelOf(std::span<const float> samples, float gain) {
  float peak = 0;
  for (float x : samples) peak = std::max(peak, std::fabs(x));
  return {rmsDb(samples, gain), dbfs(gain * peak)};
}

WindowedLevel windowedLevel(std::span<const float> samples, float gain, float windowSeconds) {
  // Capped at the sound's length, so a shorter sound is measured once, whole. An empty one skips
  // the loop and returns the starting 1000 and -1000.
  const auto window = std::min(samples.size(), static_cast<std::size_t>(windowSeconds * kSampleRate));
  WindowedLevel out{1000, -1000};
  for (std::size_t at = 0; at + window <= samples.size() && window > 0; at += std::max<std::size_t>(window / 2, 1)) {
    float db = rmsDb(samples.subspan(at, window), gain);
    out.quietestDb = std::min(out.quietestDb, db);
    out.loudestDb = std::max(out.loudestDb, db);
  }
  return out;
}

std::array<float, kOctaves> octaveProfile(std::span<const float> samples) {
  // The smallest power of two that holds the sound, at most 131072: 3000 samples get 4096, padded
  // with zeros, and a longer sound is judged by its first 131072.
  std::size_t n = 1;
  while (n < samples.size() && n < (1u << 17)) n <<= 1;
  std::vector<std::complex<double>> spectrum(n);
  for (std::size_t i = 0; i < std::min(n, samples.size()); ++i) spectrum[i] = samples[i];
  fft(spectrum);
  std::array<double, kOctaves> bands{};
  double total = 1e-30;
  // Bin 0 is the constant offset, and for real samples the upper half mirrors the lower, so
  // neither is counted.
  for (std::size_t k = 1; k < n / 2; ++k) {
    double hz = static_cast<double>(k) * kSampleRate / static_cast<double>(n);
    // Octave b spans centre/sqrt2 .. centre*sqrt2 around 31.25 * 2^b; what lies outside counts in the end bands.
    int b = static_cast<int>(std::floor(std::log2(hz / 31.25) + 0.5));
    double e = std::norm(spectrum[k]);
    bands[static_cast<std::size_t>(std::clamp(b, 0, kOctaves - 1))] += e;
    total += e;
  }
  std::array<float, kOctaves> out{};
  for (int b = 0; b < kOctaves; ++b)
    out[static_cast<std::size_t>(b)] = static_cast<float>(10.0 * std::log10(bands[static_cast<std::size_t>(b)] / total + 1e-12));
  return out;
}

float ringSeconds(std::span<const float> samples, float dropDb) {
  constexpr std::size_t kFrame = kSampleRate / 200;
  std::vector<float> frames;
  for (std::size_t at = 0; at + kFrame <= samples.size(); at += kFrame) frames.push_back(rmsDb(samples.subspan(at, kFrame), 1));
  if (frames.empty()) return 0;
  float loudest = *std::max_element(frames.begin(), frames.end());
  std::size_t last = 0;
  for (std::size_t i = 0; i < frames.size(); ++i)
    if (frames[i] >= loudest - dropDb) last = i;
  return static_cast<float>((last + 1) * kFrame) / kSampleRate;
}

std::map<std::string, float> contentVolumes(const std::string& contentDir) {
  std::map<std::string, float> volumes;
  auto walk = [&](auto& self, const nlohmann::json& node) -> void {
    if (node.is_object() && node.value("type", "") == "AudioSource" && node.contains("fields")) {
      const nlohmann::json& f = node["fields"];
      // try_emplace keeps a volume already stored, so the first source met for a clip wins; one
      // without a volume counts as 1.
      if (f.contains("clip")) volumes.try_emplace(f["clip"].get<std::string>(), f.value("volume", 1.0f));
    }
    if (node.is_structured())
      for (const nlohmann::json& child : node) self(self, child);
  };
  std::vector<std::filesystem::path> files;
  for (const char* folder : {"/scenes", "/templates"})
    for (const auto& entry : std::filesystem::directory_iterator(contentDir + folder)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());  // the same first source whatever order the folder lists them in
  for (const auto& file : files) {
    std::ifstream in(file);
    walk(walk, nlohmann::json::parse(in));
  }
  return volumes;
}

bool writeWav(const std::string& path, std::span<const float> samples, float gain) {
  std::ofstream out(path, std::ios::binary);
  auto put = [&](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
  };
  const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // Besides the samples, 36 bytes follow this field: 4 of WAVE, 24 of the format chunk and 8 of
  // the data chunk's header.
  put(36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  put(16, 4);
  put(1, 2);  // integer samples
  put(1, 2);  // mono
  put(kSampleRate, 4);
  put(kSampleRate * 2, 4);
  put(2, 2);
  put(16, 2);
  out.write("data", 4);
  put(dataBytes, 4);
  for (float x : samples) {
    // Clamped before the conversion, since 0.75 at gain 2 would become 49151, beyond 16 bits.
    auto v = static_cast<int16_t>(std::lround(std::clamp(x * gain, -1.0f, 1.0f) * 32767.0f));
    put(static_cast<uint16_t>(v), 2);
  }
  return static_cast<bool>(out);
}

}  // namespace bs::audio
