#include "app/web/page_audio.h"

#include <emscripten.h>

#include "platform/engine.h"

namespace bs::web {

void PageAudio::update(const Engine& engine) { sync_.update(engine, mixer_); }

PageAudio& pageAudio() {
  static PageAudio audio;
  return audio;
}

}  // namespace bs::web

// The page's audio node asks for `frames` stereo frames, interleaved, into `out`.
extern "C" EMSCRIPTEN_KEEPALIVE void bs_audio_mix(float* out, int frames) { bs::web::pageAudio().mixer().mix(out, frames); }
