#pragma once
// A sound on an object. play() starts it from its beginning; the mixer reads what was started and when.
#include <string>

#include "platform/scene/game_object.h"

namespace bs {

class AudioSource : public Component {
 public:
  std::string clip;  // the name of a synthesised sound ("shot", "beam", "click", "music", ...)
  float volume = 1.0f;
  bool loop = false;
  bool playOnAwake = false;

  void play();
  void stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }
  int playCount() const { return playCount_; }
  int64_t lastPlayedFrame() const { return lastPlayedFrame_; }

  void awake() override {
    if (playOnAwake) play();
  }

  static void describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake);
  }

 private:
  bool playing_ = false;
  int playCount_ = 0;
  int64_t lastPlayedFrame_ = -1;
};

}  // namespace bs
