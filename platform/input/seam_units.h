#pragma once
// What crosses the frame's input seam, in whole units: the frame time, the walk, the look and the pointer. The
// engine rounds them to these units in every frame, live or played back, so that a replay keeps small integers
// and plays back the very numbers the live game ran on. Each unit is far below what a player can feel:
//   frame time  1 µs, held steady while the clock's measure keeps within 3 ms of it (a display's steady rate
//               then gives a steady frame time; the game's clock never strays more than 3 ms from the wall's)
//   look        1/100 of a degree (a mouse's pixel turns the view 15 of them, a finger's on a phone 13), what
//               rounding leaves carried into the next frame while the view keeps turning
//   walk        1/1000 of a joystick's full deflection
//   pointer     1/10000 of the picture's width or height
#include <cmath>
#include <cstdint>

#include "platform/math/vec.h"

namespace bs::seam {

inline constexpr int32_t kMicrosPerSecond = 1'000'000;
inline constexpr int32_t kLookPerDegree = 100;
inline constexpr int32_t kWalkPerDeflection = 1000;
inline constexpr int32_t kPointerPerPicture = 10000;
inline constexpr int64_t kSteadyWithinMicros = 3000;
inline constexpr uint32_t kLongestFrameMicros = kMicrosPerSecond;  // a frame time a replay can hold

// A pair of values in whole units.
struct Units2 {
  int32_t x = 0, y = 0;
  friend bool operator==(const Units2&, const Units2&) = default;
};

inline int32_t toUnits(float value, int32_t perUnit) {
  double v = std::round(static_cast<double>(value) * perUnit);
  return static_cast<int32_t>(std::fmax(std::fmin(v, 2e9), -2e9));  // NaN and the far out of range end up near 0 or the edge
}
inline float fromUnits(int32_t units, int32_t perUnit) {
  return static_cast<float>(static_cast<double>(units) / perUnit);
}
inline Units2 toUnits(Vec2 v, int32_t perUnit) { return {toUnits(v.x, perUnit), toUnits(v.y, perUnit)}; }
inline Vec2 fromUnits(Units2 u, int32_t perUnit) { return {fromUnits(u.x, perUnit), fromUnits(u.y, perUnit)}; }
// The value the game runs on: `value` rounded to whole units.
inline Vec2 rounded(Vec2 value, int32_t perUnit) { return fromUnits(toUnits(value, perUnit), perUnit); }

inline float secondsOf(uint32_t micros) { return fromUnits(static_cast<int32_t>(micros), kMicrosPerSecond); }

// Turns the clock's measure of each frame into whole microseconds. While the wall's time stays within 3 ms of the
// game's plus a steady frame time, frames get that steady time: a display's steady rate measured with jitter then
// costs a replay nothing. Past that, one frame takes up the difference. A frame measured far from the steady time
// (the rate changed, or a stall) makes its own measure the steady time; otherwise the steady time becomes the mean
// measure since the rate last changed, so that it settles on the display's true rate.
class FrameTime {
 public:
  static constexpr double kRateChangeMicros = 50;  // a mean further than this off is another rate, not jitter

  uint32_t next(float measuredSeconds) {
    double measured = std::fmin(std::fmax(static_cast<double>(measuredSeconds), 0.0) * kMicrosPerSecond,
                                kLongestFrameMicros);
    owed_ += measured;
    double whole = steady_;
    if (steady_ > 0 && std::fabs(owed_ - steady_) <= kSteadyWithinMicros) {
      recent_.add(measured);
    } else {
      whole = std::round(std::fmin(owed_, kLongestFrameMicros));
      if (steady_ == 0 || std::fabs(measured - steady_) > kSteadyWithinMicros) {
        steady_ = std::round(measured);
        recent_ = sinceRateChange_ = {};
      } else {
        recent_.add(measured);
        if (std::fabs(recent_.mean() - steady_) > kRateChangeMicros) sinceRateChange_ = {};
        sinceRateChange_.add(recent_);
        recent_ = {};
        steady_ = std::round(sinceRateChange_.mean());
      }
    }
    owed_ = std::fmax(-kSteadyWithinMicros, std::fmin(owed_ - whole, kSteadyWithinMicros));
    return static_cast<uint32_t>(whole);
  }

 private:
  struct Mean {
    double sum = 0;
    int64_t frames = 0;
    void add(double micros) { sum += micros, ++frames; }
    void add(const Mean& m) { sum += m.sum, frames += m.frames; }
    double mean() const { return frames ? sum / static_cast<double>(frames) : 0; }
  };
  double steady_ = 0;  // µs
  double owed_ = 0;    // the wall's time not yet given to the game, µs
  Mean recent_, sinceRateChange_;
};

}  // namespace bs::seam
