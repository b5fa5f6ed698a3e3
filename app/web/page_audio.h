#pragma once
// The game's sound in the browser: the same mixer and AudioSync as the desktop, pulled by the page's Web Audio
// node (app/web/js/library_page.js) on the main thread, so no lock is needed. Browsers start sound only after a
// touch or a key, and the page mutes it while hidden.
#include "app/audio/audio_sync.h"
#include "app/audio/mixer.h"

namespace bs {
class Engine;
}

namespace bs::web {

class PageAudio {
 public:
  // Once a frame: the scene's sources into the mixer.
  void update(const Engine& engine);
  audio::Mixer& mixer() { return mixer_; }

 private:
  audio::Mixer mixer_;
  audio::AudioSync sync_;
};

// The one the page pulls from.
PageAudio& pageAudio();

}  // namespace bs::web
