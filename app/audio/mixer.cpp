#include "app/audio/mixer.h"

#include <algorithm>

namespace bs::audio {

Mixer::VoiceId Mixer::play(const std::vector<float>* samples, float volume, bool loop) {
  if (!samples || samples->empty()) return 0;
  VoiceId id = nextId_++;
  voices_.push_back({id, samples, volume, loop});
  return id;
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
    float gain = v.volume * master_;
    for (int f = 0; f < frames; ++f) {
      if (v.position >= s.size()) {
        if (!v.loop) break;
        v.position = 0;
      }
      float x = s[v.position++] * gain;
      stereo[f * 2] += x;
      stereo[f * 2 + 1] += x;
    }
  }
  for (int i = 0; i < frames * 2; ++i) stereo[i] = std::clamp(stereo[i], -1.0f, 1.0f);
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= v.samples->size(); });
  framesMixed_ += static_cast<uint64_t>(frames);
}

}  // namespace bs::audio
