#pragma once
// Turns the scene's AudioSources into voices of the mixer, once a frame: a source that was played since the last
// look (re)starts its sound, a stopped, hidden or destroyed one falls silent, and a new scene silences the old.
// Heard from the main camera: a source to its right sounds from the right, and a far one more softly; the music and
// a place's bed are heard alike everywhere. The
// player's body is heard too: a footfall every stride it walks. Music plays on the mixer's music bus, everything else
// on its sound bus.
#include <unordered_map>

#include "app/audio/mixer.h"
#include "platform/math/math.h"

namespace bs {
class Engine;
class Scene;
}

namespace bs::audio {

class AudioSync {
 public:
  // Makes every sound the scene's active sources name that is not made yet (a place's bed takes some milliseconds),
  // so that update(), under the output's lock, finds them made and holds the sound card up only for its walk over
  // the sources. Called before taking the lock; `scene` may be null.
  static void prepare(const Scene* scene);
  // `scene` may be null (nothing plays). The mixer must not be mixing meanwhile (hold the output's lock).
  void update(const Scene* scene, float masterVolume, Mixer& mixer);
  // The engine's scene at its master volume, with the player's sound and music volumes on the mixer's buses.
  void update(const Engine& engine, Mixer& mixer);
  std::size_t trackedSources() const { return sources_.size(); }
  static constexpr float kStride = 1.7f;  // metres walked between two footfalls

 private:
  struct Tracked {
    Mixer::VoiceId voice = 0;
    int playCount = 0;
    bool seen = false;
  };
  void bodySounds(const Scene& scene, Mixer& mixer);
  std::unordered_map<uint64_t, Tracked> sources_;
  // The player's body as last heard: where it stood, how far it has walked since its last footfall.
  const Scene* bodyScene_ = nullptr;
  Vec3 bodyAt_{};
  float walked_ = 0;
};

}  // namespace bs::audio
