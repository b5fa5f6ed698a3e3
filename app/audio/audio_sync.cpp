#include "app/audio/audio_sync.h"

#include "app/audio/synth.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/scene/scene.h"

namespace bs::audio {

void AudioSync::update(const Scene* scene, float masterVolume, Mixer& mixer) {
  mixer.setMasterVolume(masterVolume);
  if (scene) {
    int64_t frame = scene->engine().clock().frameCount;
    scene->forEachObject([&](GameObject& object) {
      if (!object.activeInHierarchy()) return;
      for (AudioSource* source : object.getAll<AudioSource>()) {
        if (!source->enabled()) continue;
        uint64_t key = (static_cast<uint64_t>(source->handle().generation) << 32) | source->handle().index;
        auto [it, fresh] = sources_.try_emplace(key);
        Tracked& t = it->second;
        t.seen = true;
        // A source seen for the first time sounds if it was just played (by its awake, say) or loops on.
        bool justPlayed = fresh ? source->isPlaying() && (source->loop || frame - source->lastPlayedFrame() <= 1)
                                : source->playCount() > t.playCount;
        if (justPlayed) {
          // Playing a source again starts its sound over.
          mixer.stop(t.voice);
          t.voice = mixer.play(synthesisedSound(source->clip), source->volume, source->loop);
        } else if (!source->isPlaying()) {
          mixer.stop(t.voice);
          t.voice = 0;
        }
        t.playCount = source->playCount();
      }
    });
  }
  for (auto it = sources_.begin(); it != sources_.end();) {
    if (!it->second.seen) {
      mixer.stop(it->second.voice);
      it = sources_.erase(it);
    } else {
      it->second.seen = false;
      ++it;
    }
  }
}

}  // namespace bs::audio
