/*
 * Keeps a list of playing voices and sums them into interleaved stereo buffers. play() adds a
 * voice and returns its id, by which place() and stop() find it again; mix() advances each voice
 * and drops those that ended. Samples are borrowed, so they must outlive the voice.
 */
#include "app/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace bs::audio {

Mixer::VoiceId Mixer::play(const std::vector<float>* samples, float volume, bool loop, float pan, Bus bus) {
  if (!samples || samples->empty()) return 0;
  VoiceId id = nextId_++;
  voices_.push_back({id, samples, volume, loop, std::clamp(pan, -1.0f, 1.0f), bus});
  return id;
}

std::vector<Mixer::Heard> Mixer::heard() const {
  std::vector<Heard> out;
  for (const Voice& v : voices_) out.push_back({v.bus, v.loop, gainOf(v)});
  return out;
}

void Mixer::place(VoiceId voice, float volume, float pan) {
  for (Voice& v : voices_)
    if (v.id == voice) {
      v.volume = volume;
      v.pan = std::clamp(pan, -1.0f, 1.0f);
    }
}

void Mixer::stop(VoiceId voice) {
  std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
}

bool Mixer::playing(VoiceId voice) const {
  return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
}

void Mixer::mix(float* stereo, int frames) {
  std::fill(stereo, stereo + frames * 2, 0.0f);
  for (Voice& v : voices_) {
    const std::vector<float>& s = *v.samples;
    // Equal power across the speakers, unity in both at the centre.
    constexpr float kQuarterPi = 0.78539816f, kRootTwo = 1.41421356f;
    // Pan -1..1 becomes an angle of 0 to a quarter turn: pan 0 gives 45 degrees, where cosine and
    // sine are both 0.707, and root two lifts them to 1.
    float angle = (v.pan + 1.0f) * 0.5f * kQuarterPi * 2.0f;
    float gain = gainOf(v) * kRootTwo;
    float left = gain * std::cos(angle), right = gain * std::sin(angle);
    for (int f = 0; f < frames; ++f) {
      // Checked before each read, so a loop shorter than the buffer can wrap several times in one
      // call.
      if (v.position >= s.size()) {
        if (!v.loop) break;
        v.position = 0;
      }
      float x = s[v.position++];
      stereo[f * 2] += x * left;
      stereo[f * 2 + 1] += x * right;
    }
  }
  // Clamped after the whole sum, so loud voices can still cancel each other.
  for (int i = 0; i < frames * 2; ++i) stereo[i] = std::clamp(stereo[i], -1.0f, 1.0f);
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= v.samples->size(); });
  framesMixed_ += static_cast<uint64_t>(frames);
}

}  // namespace bs::audio
