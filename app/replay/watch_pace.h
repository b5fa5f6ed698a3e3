#pragma once
// The pace a replay is watched at: paused, or at half, the same, twice or four times the speed it was played at.
// Faster runs more of the replay's own frames for each frame the screen shows, never longer ones, so that a replay
// ends the same at any speed; paused runs none. The window and the page ask it how many frames to run.
#include <cstddef>
#include <functional>

namespace bs::replay {

class WatchPace {
 public:
  static constexpr float kSpeeds[] = {0.5f, 1, 2, 4};
  static constexpr int kNormalSpeed = 1;
  static constexpr int kSpeedCount = static_cast<int>(sizeof(kSpeeds) / sizeof(kSpeeds[0]));
  // At most this many of the replay's frames for one frame shown (a slow picture does not make the game run away).
  static constexpr int kMostFramesAShownFrame = 16;

  // The seconds of the replay's frame `ahead` of the one playing next; negative past its last.
  using FrameSeconds = std::function<double(std::size_t ahead)>;

  bool watching() const { return static_cast<bool>(frameSeconds_); }
  bool paused() const { return paused_; }
  int speed() const { return speed_; }
  void togglePause() { paused_ = !paused_; }
  void setSpeed(int speed) { speed_ = speed < 0 ? 0 : speed >= kSpeedCount ? kSpeedCount - 1 : speed; }
  // The viewer's BACK, Escape or a pad's B: the watch ends after the frame, as if the replay had run out.
  void askToLeave() { leaveAsked_ = watching(); }
  bool leaveAsked() const { return leaveAsked_; }

  // A watch of a replay `seconds` long began (paused off, at the normal speed) or ended.
  void began(FrameSeconds frameSeconds, double seconds);
  void ended();
  // A frame of the replay ran, `seconds` long.
  void ran(double seconds) { played_ += seconds; }
  double played() const { return played_; }
  double length() const { return length_; }

  // How many frames to run for a frame shown `shownSeconds` after the last one: 1 when nothing is watched.
  int framesFor(double shownSeconds);

 private:
  FrameSeconds frameSeconds_;
  bool paused_ = false;
  bool leaveAsked_ = false;
  int speed_ = kNormalSpeed;
  double played_ = 0, length_ = 0;
  double owed_ = 0;  // the replay's seconds the screen has shown but no frame has run yet
};

}  // namespace bs::replay
