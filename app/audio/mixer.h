#pragma once
// Sums the playing sounds into stereo frames for the sound card. Each voice plays a sound once or in a loop at its
// own volume, placed between the speakers by its pan (-1 left, 0 both alike, 1 right; the same loudness across);
// the master volume scales them all. The mixer itself knows no threads: the output locks around it.
#include <cstdint>
#include <vector>

namespace bs::audio {

class Mixer {
 public:
  using VoiceId = uint64_t;  // 0 names no voice

  VoiceId play(const std::vector<float>* samples, float volume, bool loop, float pan = 0);
  // A playing voice's place and loudness, as its source moves; an unknown voice is left alone.
  void place(VoiceId voice, float volume, float pan);
  void stop(VoiceId voice);
  void stopAll() { voices_.clear(); }
  bool playing(VoiceId voice) const;
  void setMasterVolume(float volume) { master_ = volume; }
  float masterVolume() const { return master_; }
  std::size_t voiceCount() const { return voices_.size(); }

  // Writes `frames` stereo frames (left, right, left, ...), each sample within -1..1. Finished voices are dropped.
  void mix(float* stereo, int frames);
  uint64_t framesMixed() const { return framesMixed_; }

 private:
  struct Voice {
    VoiceId id;
    const std::vector<float>* samples;
    float volume;
    bool loop;
    float pan = 0;
    std::size_t position = 0;
  };
  std::vector<Voice> voices_;
  VoiceId nextId_ = 1;
  float master_ = 1.0f;
  uint64_t framesMixed_ = 0;
};

}  // namespace bs::audio
