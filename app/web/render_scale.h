#pragma once
// How many of the screen's device pixels the game draws, so that the frame rate holds on a phone: the picture
// starts at no more than a budget of pixels; the first second of frames that comes in under the wanted rate turns
// the sun's shadows off, and every later one draws the picture smaller; the browser stretches the canvas over the
// screen. It never grows again until
// the screen's size changes (growing back and forth would make the picture pump).
#include <algorithm>
#include <cmath>

namespace bs::web {

class RenderScale {
 public:
  static constexpr double kStartPixels = 1.6e6;   // about 1600×1000: what a phone's GPU keeps at 60 frames a second
  static constexpr double kShortestSide = 300;     // never blurrier than this many pixels on the short side
  static constexpr double kWanted = 55;            // frames a second below which the picture is drawn smaller

  // The screen in device pixels; a new size starts the scale afresh.
  void screen(double width, double height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    double pixels = std::max(width * height, 1.0);
    floor_ = std::min(1.0, kShortestSide / std::max(std::min(width, height), 1.0));
    scale_ = std::clamp(std::sqrt(kStartPixels / pixels), floor_, 1.0);
    frames_ = 0;
    elapsed_ = 0;
  }

  // A frame came `seconds` after the one before. Over each second of frames, a rate below kWanted draws the
  // picture smaller by as much as the rate was short (the cost of a frame goes with its pixels).
  void frame(double seconds) {
    if (seconds <= 0 || seconds > 0.5) return;  // a stall (a hidden page, a debugger) says nothing of the load
    ++frames_;
    elapsed_ += seconds;
    if (elapsed_ < 1.0) return;
    double rate = frames_ / elapsed_;
    frames_ = 0;
    elapsed_ = 0;
    if (rate >= kWanted) return;
    if (shadows_) {  // the cheaper picture first: the same pixels without the sun's depth picture
      shadows_ = false;
      return;
    }
    if (scale_ <= floor_) return;
    scale_ = std::max(floor_, scale_ * std::sqrt(rate / 60.0) * 0.95);
  }

  double scale() const { return scale_; }
  bool shadows() const { return shadows_; }

 private:
  double width_ = 0, height_ = 0;
  double scale_ = 1, floor_ = 0;
  bool shadows_ = true;
  int frames_ = 0;
  double elapsed_ = 0;
};

}  // namespace bs::web
