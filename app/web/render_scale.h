#pragma once
// How many of the screen's device pixels the game draws, so that the frame rate holds on a phone: the picture
// starts at no more than a budget of pixels; the first second of frames that comes in under the wanted rate turns
// the sun's shadows off (the same pixels, without the sun's depth picture), and every later one draws the picture
// smaller; the browser stretches the canvas over the screen. It never grows again until the screen's size changes
// (growing back and forth would make the picture pump, and a display that shows 60 frames a second at most cannot
// tell how much faster a frame could have been).
//
// Not needlessly blurry: the first second at a new size is not judged (the browser compiles the shaders then), a
// second's rate leaves out its slowest frames (a mission loading, a garbage collection), and each step takes away
// at most half of the pixels and no more than the rate shows to be too many, so the scale stops at the first step
// that holds the rate instead of overshooting to the floor on one bad second.
//
// Nor a refresh missed now and then: a rate just under the display's, its slowest frames left out, hides frames
// that miss their refresh by a little (shown a refresh late, a stutter the player sees). More than one of those
// within eight seconds draws the picture smaller by the least step (one alone is let pass: a garbage collection),
// so that the scale comes to rest where a refresh is missed less often than that; a frame many refreshes long (a
// stall) is not one of them.
#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

namespace bs::web {

class RenderScale {
 public:
  static constexpr double kStartPixels = 1.6e6;   // about 1600×1000: what a phone's GPU keeps at 60 frames a second
  static constexpr double kShortestSide = 300;     // never blurrier than this many pixels on the short side
  static constexpr double kWanted = 58;            // below this a second draws the picture smaller: 60 less jitter
  static constexpr double kRefreshRate = 60;       // the display's: a late frame waits for its next refresh
  static constexpr double kLeastKept = 0.5;        // of the pixels, in one step
  static constexpr double kMostKept = 0.85;        // a step takes at least this much off, or it would not show
  static constexpr double kSlowestLeftOut = 0.05;  // of a second's frames, before its rate is taken
  static constexpr double kStall = 0.5;            // a frame longer than this (a hidden page) says nothing of the load
  static constexpr double kLateFrom = 1.5;         // refreshes: a frame this long missed its refresh...
  static constexpr double kLateUpTo = 3.5;         // ...by a little; a longer one stalled (a scene loading)
  static constexpr int kLateAllowed = 1;           // frames that may miss their refresh within...
  static constexpr int kLateSeconds = 8;           // ...this many judged seconds at one size

  // Holds the 3D view at `scale` of the screen's pixels on each side (no lower than the floor), whatever the rate:
  // a benchmark's fixed size ("?heaviest&scale=0.5"). The shadows still go off on the first slow second.
  void hold(double scale) { held_ = scale; }

  // The screen in device pixels; a new size starts the scale afresh.
  void screen(double width, double height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    double pixels = std::max(width * height, 1.0);
    floor_ = std::min(1.0, kShortestSide / std::max(std::min(width, height), 1.0));
    scale_ = std::clamp(held_ > 0 ? held_ : std::sqrt(kStartPixels / pixels), floor_, 1.0);
    judged_ = false;
    window_.clear();
    elapsed_ = 0;
    late_ = 0;
    lateBySecond_.fill(0);
  }

  // A frame came `seconds` after the one before. Over each second of frames, a rate below kWanted draws the
  // picture smaller, the cost of a frame going with its pixels. A display shows a frame at a refresh, so a rate of
  // 60/k says that a frame took more than k-1 refreshes but perhaps only just: keeping rate/(60 - rate) of the
  // pixels, 1/(k-1), is what a frame of k-1 refreshes needs to fit in one, and never more than that is taken.
  void frame(double seconds) {
    if (seconds <= 0 || seconds > kStall) return;
    window_.push_back(seconds);
    elapsed_ += seconds;
    double refreshes = seconds * kRefreshRate;
    if (refreshes >= kLateFrom && refreshes <= kLateUpTo) ++late_;
    if (elapsed_ < 1.0) return;
    double rate = windowRate();
    int late = late_;
    window_.clear();
    elapsed_ = 0;
    late_ = 0;
    if (!judged_) {  // the first second at this size
      judged_ = true;
      return;
    }
    std::rotate(lateBySecond_.rbegin(), lateBySecond_.rbegin() + 1, lateBySecond_.rend());
    lateBySecond_[0] = late;
    bool stutters = std::accumulate(lateBySecond_.begin(), lateBySecond_.end(), 0) > kLateAllowed;
    if (rate >= kWanted && !stutters) return;
    lateBySecond_.fill(0);  // the cheaper picture is judged afresh
    if (shadows_) {  // the cheaper picture first
      shadows_ = false;
      return;
    }
    if (held_ > 0 || scale_ <= floor_) return;
    // A rate that holds but for its late frames asks for the least step.
    double kept = rate >= kWanted ? kMostKept : std::clamp(rate / (kRefreshRate - rate), kLeastKept, kMostKept);
    scale_ = std::max(floor_, scale_ * std::sqrt(kept));
  }

  // The seconds that follow are judged as the first ones at a new size: the first is left out.
  void judgeAfresh() {
    judged_ = false;
    window_.clear();
    elapsed_ = 0;
    late_ = 0;
  }

  double scale() const { return scale_; }
  double floor() const { return floor_; }
  bool shadows() const { return shadows_; }

 private:
  // Frames a second over the window, its slowest frames left out.
  double windowRate() {
    std::sort(window_.begin(), window_.end());
    auto out = static_cast<std::size_t>(std::floor(static_cast<double>(window_.size()) * kSlowestLeftOut));
    double sum = 0;
    for (std::size_t i = 0; i + out < window_.size(); ++i) sum += window_[i];
    return static_cast<double>(window_.size() - out) / sum;
  }

  double width_ = 0, height_ = 0;
  double scale_ = 1, floor_ = 0;
  double held_ = 0;  // a scale held by hold(), or 0
  bool shadows_ = true;
  bool judged_ = false;
  std::vector<double> window_;
  double elapsed_ = 0;
  int late_ = 0;  // this second's frames that missed their refresh by a little
  std::array<int, kLateSeconds> lateBySecond_{};  // and the last judged seconds', the newest first
};

}  // namespace bs::web
