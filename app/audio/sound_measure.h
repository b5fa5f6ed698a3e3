#pragma once
// How loud a sound is and what it is like, measured as a sound engineer's meter would: for the mix's tests and the
// levels bench that writes the sounds out to listen to. Levels are in dBFS: a full-scale sine wave's RMS reads -3.
#include <array>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace bs::audio {

float dbfs(float amplitude);  // -200 for silence

struct Level {
  float rmsDb;   // over the whole sound
  float peakDb;  // its loudest sample
};
Level levelOf(std::span<const float> samples, float gain = 1);

// The sound cut into windows of `windowSeconds` (each starting half a window after the last), each window's RMS:
// the quietest and the loudest, to tell a steady bed from one that swells or has a loud repeat.
struct WindowedLevel {
  float quietestDb, loudestDb;
};
WindowedLevel windowedLevel(std::span<const float> samples, float gain, float windowSeconds);

// The share of a sound's energy in each octave band (centres 31 Hz to 16 kHz), in dB under its whole energy.
inline constexpr int kOctaves = 10;
std::array<float, kOctaves> octaveProfile(std::span<const float> samples);

// The seconds from the start to where the sound (in 5 ms frames) has last been within `dropDb` of its loudest frame:
// how long it rings.
float ringSeconds(std::span<const float> samples, float dropDb);

// Each clip the content under `contentDir` plays (its scenes and templates) and the volume its first AudioSource
// gives it: what it is heard at with both buses up.
std::map<std::string, float> contentVolumes(const std::string& contentDir);

// A mono 16-bit WAV at the game's sample rate; false when the file cannot be written.
bool writeWav(const std::string& path, std::span<const float> samples, float gain = 1);

}  // namespace bs::audio
