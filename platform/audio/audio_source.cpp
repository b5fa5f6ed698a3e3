/*
 * Starting a sound sets its playing flag, raises its count and stamps the frame.
 */
#include "platform/audio/audio_source.h"

#include "platform/engine.h"

namespace bs {

void AudioSource::play() {
  playing_ = true;
  ++playCount_;
  lastPlayedFrame_ = time().frameCount;
}

}  // namespace bs
