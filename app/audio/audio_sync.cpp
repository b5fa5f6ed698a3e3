#include "app/audio/audio_sync.h"

#include <cmath>

#include "app/audio/synth.h"
#include "combat/player_health.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"

namespace bs::audio {

namespace {

// Where a source sounds from the listener: its pan and how much of its volume reaches the ear. Within a couple of
// metres (the player's own guns) it is straight ahead at full volume; farther off it falls away slowly.
struct Heard {
  float pan = 0, gain = 1;
};
Heard heardFrom(const Camera* listener, Vec3 at) {
  if (!listener) return {};
  Vec3 offset = at - listener->transform().position();
  float d = length(offset);
  if (d < 2.0f) return {};
  return {0.8f * dot(offset / d, listener->transform().right()), 1.0f / (1.0f + (d - 2.0f) / 15.0f)};
}

}  // namespace

void AudioSync::bodySounds(const Scene& scene, Mixer& mixer) {
  PlayerHealth* health = PlayerHealth::PH.get();
  if (!health || &health->gameObject().scene() != &scene) {
    bodyScene_ = nullptr;
    return;
  }
  Vec3 at = health->transform().position();
  if (bodyScene_ != &scene) {  // a new mission: start from where the body stands
    bodyScene_ = &scene;
    bodyAt_ = at;
    walked_ = 0;
  }
  Vec3 moved = at - bodyAt_;
  bodyAt_ = at;
  float across = std::sqrt(moved.x * moved.x + moved.z * moved.z);
  // A jump of metres in a frame is the body placed at a start point, and a fall is no walk.
  if (across < 1.0f && std::fabs(moved.y) < 0.05f) walked_ += across;
  if (walked_ >= kStride) {
    walked_ -= kStride;
    mixer.play(synthesisedSound("step"), 0.5f, false);
  }
}

void AudioSync::prepare(const Scene* scene) {
  if (!scene) return;
  scene->forEachComponent<AudioSource>([](AudioSource& source) {
    if (source.enabled() && source.gameObject().activeInHierarchy()) synthesisedSound(source.clip);
  });
}

void AudioSync::update(const Engine& engine, Mixer& mixer) {
  mixer.setBusVolume(Bus::Sound, engine.controls().soundVolume);
  mixer.setBusVolume(Bus::Music, engine.controls().musicVolume);
  update(engine.scene(), engine.masterVolume(), mixer);
}

void AudioSync::update(const Scene* scene, float masterVolume, Mixer& mixer) {
  mixer.setMasterVolume(masterVolume);
  if (scene) bodySounds(*scene, mixer);
  if (scene) {
    int64_t frame = scene->engine().clock().frameCount;
    const Camera* listener = Camera::main(*scene);
    scene->forEachComponent<AudioSource>([&](AudioSource& playing) {
      AudioSource* source = &playing;
      if (!source->enabled() || !source->gameObject().activeInHierarchy()) return;
      uint64_t key = (static_cast<uint64_t>(source->handle().generation) << 32) | source->handle().index;
      auto [it, fresh] = sources_.try_emplace(key);
      Tracked& t = it->second;
      t.seen = true;
      // A source seen for the first time sounds if it was just played (by its awake, say) or loops on.
      bool justPlayed = fresh ? source->isPlaying() && (source->loop || frame - source->lastPlayedFrame() <= 1)
                              : source->playCount() > t.playCount;
      Heard heard = isHeardEverywhere(source->clip) ? Heard{} : heardFrom(listener, source->transform().position());
      if (justPlayed) {
        // Playing a source again starts its sound over.
        mixer.stop(t.voice);
        t.voice = mixer.play(synthesisedSound(source->clip), source->volume * heard.gain, source->loop, heard.pan,
                             isMusic(source->clip) ? Bus::Music : Bus::Sound);
      } else if (!source->isPlaying()) {
        mixer.stop(t.voice);
        t.voice = 0;
      } else {
        mixer.place(t.voice, source->volume * heard.gain, heard.pan);
      }
      t.playCount = source->playCount();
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
