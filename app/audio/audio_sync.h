#pragma once
// Turns the scene's AudioSources into voices of the mixer, once a frame: a source that was played since the last
// look (re)starts its sound, a stopped, hidden or destroyed one falls silent, and a new scene silences the old.
#include <unordered_map>

#include "app/audio/mixer.h"

namespace bs {
class Scene;
}

namespace bs::audio {

class AudioSync {
 public:
  // `scene` may be null (nothing plays). The mixer must not be mixing meanwhile (hold the output's lock).
  void update(const Scene* scene, float masterVolume, Mixer& mixer);
  std::size_t trackedSources() const { return sources_.size(); }

 private:
  struct Tracked {
    Mixer::VoiceId voice = 0;
    int playCount = 0;
    bool seen = false;
  };
  std::unordered_map<uint64_t, Tracked> sources_;
};

}  // namespace bs::audio
