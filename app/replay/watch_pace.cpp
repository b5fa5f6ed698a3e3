#include "app/replay/watch_pace.h"

#include <algorithm>

namespace bs::replay {

void WatchPace::began(FrameSeconds frameSeconds, double seconds) {
  frameSeconds_ = std::move(frameSeconds);
  played_ = 0;
  length_ = seconds;
  paused_ = false;
  leaveAsked_ = false;
  speed_ = kNormalSpeed;
  owed_ = 0;
}

void WatchPace::ended() { frameSeconds_ = nullptr; }

int WatchPace::framesFor(double shownSeconds) {
  if (!watching()) return 1;
  if (paused_) return 0;
  owed_ += std::max(shownSeconds, 0.0) * kSpeeds[speed_];
  int frames = 0;
  for (double next; frames < kMostFramesAShownFrame && (next = frameSeconds_(frames)) >= 0 && next <= owed_; ++frames)
    owed_ -= next;
  // What the cap left over is dropped, and a replay's last frames run as soon as the screen asks for them.
  if (frames == kMostFramesAShownFrame || frameSeconds_(frames) < 0) owed_ = 0;
  return frames;
}

}  // namespace bs::replay
