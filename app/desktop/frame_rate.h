#pragma once
// The window's frame rate over whole seconds of wall time, and where a frame's time goes: the game's frame, the
// drawing (until the GL has finished it) and the present (the swap that puts it on the screen). The first second,
// which compiles the shaders and fills the caches, is told but left out of the medians.
#include <optional>
#include <string>
#include <vector>

namespace bs {

struct FrameParts {
  double game = 0, draw = 0, present = 0;  // seconds
};

class FrameRateMeter {
 public:
  explicit FrameRateMeter(int seconds) : seconds_(seconds) {}
  // One frame shown, `now` seconds after the first frame began. Returns the line of a second just completed.
  std::optional<std::string> shown(double now, const FrameParts& parts);
  bool done() const { return static_cast<int>(perSecond_.size()) > seconds_; }
  // The medians over the measured seconds (not the first).
  std::string summary() const;
  double medianFramesPerSecond() const;

 private:
  struct Second {
    int frames = 0;
    FrameParts sum;
  };
  static std::string line(const std::string& what, double fps, const FrameParts& perFrame);
  int seconds_;
  Second current_;
  std::vector<Second> perSecond_;
};

}  // namespace bs
