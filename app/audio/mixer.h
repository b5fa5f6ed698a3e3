#pragma once
// Sums the playing sounds into stereo frames for the sound card. Each voice plays a sound once or in a loop at its
// own volume, placed between the speakers by its pan (-1 left, 0 both alike, 1 right; the same loudness across),
// on one of two buses, sound or music, each with the volume the player chose for it; the master volume (the pause
// screen's silence) scales them all. The mixer itself knows no threads: the output locks around it.
#include <cstdint>
#include <vector>

namespace bs::audio {

enum class Bus { Sound, Music };

class Mixer {
 public:
  using VoiceId = uint64_t;  // 0 names no voice

  VoiceId play(const std::vector<float>* samples, float volume, bool loop, float pan = 0, Bus bus = Bus::Sound);
  // A playing voice's place and loudness, as its source moves; an unknown voice is left alone.
  void place(VoiceId voice, float volume, float pan);
  void stop(VoiceId voice);
  void stopAll() { voices_.clear(); }
  bool playing(VoiceId voice) const;
  void setMasterVolume(float volume) { master_ = volume; }
  float masterVolume() const { return master_; }
  // A bus's volume, 0 to 1: every voice on it, playing or to come, at once.
  void setBusVolume(Bus bus, float volume) { buses_[static_cast<int>(bus)] = volume; }
  float busVolume(Bus bus) const { return buses_[static_cast<int>(bus)]; }
  // What a voice sounds like now: its bus and how loud it reaches the speakers (its volume, its bus's, the master).
  struct Heard {
    Bus bus;
    bool loop;
    float loudness;
  };
  std::vector<Heard> heard() const;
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
    Bus bus = Bus::Sound;
    std::size_t position = 0;
  };
  float gainOf(const Voice& v) const { return v.volume * buses_[static_cast<int>(v.bus)] * master_; }
  std::vector<Voice> voices_;
  VoiceId nextId_ = 1;
  float master_ = 1.0f;
  float buses_[2] = {1.0f, 1.0f};
  uint64_t framesMixed_ = 0;
};

}  // namespace bs::audio
