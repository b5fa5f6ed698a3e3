#include "app/window/shown_frame.h"

#include "app/replay/watch_pace.h"
#include "platform/engine.h"

namespace bs {

float runShownFrame(Engine& engine, replay::WatchPace* pace, float dt) {
  bool watching = pace && pace->watching();
  int frames = pace ? pace->framesFor(dt) : 1;
  float covered = 0;
  for (int i = 0; i < frames; ++i) {
    engine.frame(dt);
    covered += engine.clock().deltaTime;
    // The watch's last frame brings the game back; its own frames begin with the next frame shown.
    if (engine.quitRequested() || (watching && !pace->watching())) break;
  }
  return covered;
}

}  // namespace bs
